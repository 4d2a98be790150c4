// The capped inflate, of zlib streams and of raw deflate, on arbitrary bytes. Output never
// exceeds the cap: what inflates under a cap equal to its size must fail as a limit error one
// byte lower, and must survive compression and inflation again.
#include <cstddef>
#include <cstdint>
#include <exception>

#include "data/Zlib.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

namespace {

// Large enough for real content, small enough that a bomb cannot exhaust memory.
constexpr size_t kCap = 1u << 20;

using Inflate = ByteArray (*)(const ByteArray&, size_t);
using Deflate = ByteArray (*)(const ByteArray&, int);

void check(const ByteArray& input, Inflate inflate, Deflate deflate, const char* name) {
    ByteArray out;
    if (!fuzz::readsCleanly([&] { out = inflate(input, kCap); }))
        return;
    if (out.length() > kCap)
        fuzz::fault(name, "inflated beyond the cap");
    if (out.length() > 0) {
        bool limited = false;
        try {
            inflate(input, out.length() - 1);
        } catch (const ZlibLimitError&) {
            limited = true;
        } catch (const std::exception& e) {
            fuzz::fault("a cap one byte below the output failed without a limit error", e.what());
        }
        if (!limited)
            fuzz::fault(name, "a cap one byte below the output did not fail");
    }
    ByteArray again;
    fuzz::mustSucceed(name, [&] { again = inflate(input, out.length()); });
    fuzz::expectSame("inflating with a cap of exactly the output's size", out, again);
    fuzz::mustSucceed(name, [&] { again = inflate(deflate(out, 1), out.length()); });
    fuzz::expectSame("inflated bytes do not survive compression and inflation", out, again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteArray input = fuzz::bytesOf(data, size);
    check(input, &Zlib::uncompress, &Zlib::compress, "zlib stream");
    check(input, &Zlib::inflateRaw, &Zlib::deflateRaw, "raw deflate");
    return 0;
}
