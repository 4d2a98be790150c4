// The game server's answer to a batch, read by BatchAnswer on arbitrary text. The first byte
// gives the number of calls in the batch (0 to 7); the rest is the answer's text, matched
// against the session id "sid". Reading never raises; an accepted answer carries no error and
// answers each call at most once, by a position inside the batch; a refused one answers none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/BatchAnswer.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t calls = data[0] % 8;
    BatchAnswer answer;
    fuzz::mustSucceed("reading an answer", [&] {
        answer = BatchAnswer::Read(fuzz::textOf(data + 1, size - 1), "sid", calls);
    });
    if (!answer.accepted) {
        if (!answer.entries.empty())
            fuzz::fault("a refused answer settles calls");
        if (answer.error.isUndefined())
            fuzz::fault("a refused answer has no error");
        return 0;
    }
    if (!answer.error.isUndefined())
        fuzz::fault("an accepted answer has an error");
    std::vector<bool> seen(calls, false);
    for (const auto& entry : answer.entries) {
        if (entry.call >= calls)
            fuzz::fault("an entry names a call outside the batch", std::to_string(entry.call));
        if (seen[entry.call])
            fuzz::fault("a call is answered twice", std::to_string(entry.call));
        seen[entry.call] = true;
    }
    return 0;
}
