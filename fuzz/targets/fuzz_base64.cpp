// Base64 decoding of arbitrary text. What decodes must encode to text that decodes to the
// same bytes; and any bytes must survive encoding and decoding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/Base64.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteArray raw = fuzz::bytesOf(data, size);
    ByteArray back;
    fuzz::mustSucceed("decoding encoded bytes",
                      [&] { back = Base64::decode(Base64::encode(raw)); });
    fuzz::expectSame("bytes do not survive encoding and decoding", raw, back);

    ByteArray decoded;
    if (!fuzz::readsCleanly([&] { decoded = Base64::decode(fuzz::textOf(data, size)); }))
        return 0;
    const std::string text = Base64::encode(decoded);
    ByteArray again;
    fuzz::mustSucceed("decoding the encoding of decoded bytes",
                      [&] { again = Base64::decode(text); });
    fuzz::expectSame("decoded bytes do not survive encoding and decoding", decoded, again);
    return 0;
}
