// The replay reader, with the fuzzer working on the "REPL" archive inside: the input is
// wrapped in a zlib stream of stored blocks before it is parsed. A replay that parses must
// serialize to bytes that parse and serialize to the same bytes again, also by way of its
// Base64 text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "data/Zlib.h"
#include "match3/replay/GameReplay.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

namespace {

ByteArray serialized(const match3::GameReplay& replay) {
    ByteArray out;
    fuzz::mustSucceed("serializing a replay that parsed", [&] { replay.serialize(out); });
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteArray buffer = Zlib::compress(fuzz::bytesOf(data, size), 0);
    std::unique_ptr<match3::GameReplay> replay;
    if (!fuzz::readsCleanly([&] { replay = match3::GameReplay::Parse(buffer); }))
        return 0;
    const ByteArray first = serialized(*replay);

    ByteArray copy = first;
    std::unique_ptr<match3::GameReplay> again;
    fuzz::mustSucceed("parsing a serialized replay",
                      [&] { again = match3::GameReplay::Parse(copy); });
    fuzz::expectSame("serialized replay is not a fixed point", Zlib::uncompress(first),
                     Zlib::uncompress(serialized(*again)));

    fuzz::mustSucceed("replay through its Base64 text",
                      [&] { again = match3::GameReplay::FromBase64(replay->toBase64()); });
    fuzz::expectSame("replay through Base64 differs", first, serialized(*again));
    return 0;
}
