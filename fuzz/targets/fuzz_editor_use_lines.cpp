// The use lines of a level script, as the editor's script gatherer scans them. Scanning never
// raises; every module found is a non-empty name of letters, digits, "/" and "."; and the use
// lines written for what was found scan back to the same list (a fixed point).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "match3/editor/UseLineScanner.h"
#include "support/FuzzCheck.h"

using namespace kestrel;
using match3::UseLine;
using match3::UseLineScanner;

namespace {

std::string written(const std::vector<UseLine>& uses) {
    std::string out;
    for (const UseLine& u : uses)
        out += std::string("-- use ") + (u.global ? "global " : "local ") + u.module + "\n";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::textOf(data, size);
    std::vector<UseLine> uses;
    fuzz::mustSucceed("scanning use lines", [&] { UseLineScanner::Scan(text, uses); });
    for (const UseLine& u : uses) {
        if (u.module.empty())
            fuzz::fault("an empty module name", std::string(text));
        for (char c : u.module)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '/' || c == '.'))
                fuzz::fault("a module name with a character outside the grammar", u.module);
    }
    const std::string first = written(uses);
    std::vector<UseLine> again;
    fuzz::mustSucceed("scanning written use lines", [&] { UseLineScanner::Scan(first, again); });
    fuzz::expectSame("use lines written twice", first, written(again));
    return 0;
}
