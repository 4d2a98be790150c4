#pragma once
// zlib streams (RFC 1950) and raw deflate (RFC 1951). Every inflate has an output cap:
// data that would inflate beyond it fails with a clear error instead of exhausting memory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "error/Error.h"
#include "utils/ByteArray.h"

namespace kestrel {

// Raised when data would inflate beyond the caller's output cap.
class ZlibLimitError : public Error {
public:
    explicit ZlibLimitError(const std::string& message) : Error(message) {}
};

class Zlib {
public:
    static constexpr size_t DefaultInflateCap = 64u * 1024u * 1024u;

    // The zlib stream of the whole buffer content (from its first byte).
    static ByteArray compress(const ByteArray& input, int level = 6);
    // The same stream of the bytes of a text, written into out in place of what it held
    // (position 0), reusing out's storage.
    static void compressInto(std::string_view input, ByteArray& out, int level = 6);
    // Inflates a zlib stream. Raises kestrel::Error "zlib: ..." for damaged or truncated data,
    // trailing garbage, or (as ZlibLimitError) output beyond maxOutput bytes.
    static ByteArray uncompress(const ByteArray& input, size_t maxOutput = DefaultInflateCap);
    static ByteArray deflateRaw(const ByteArray& input, int level = 6);
    // The Adler-32 checksum of zlib streams (RFC 1950), continuing from `start`.
    static uint32_t adler32(const uint8_t* bytes, size_t length, uint32_t start = 1);
    // The same without the wider steps taken on processors that have them, for tests of the
    // path the others take.
    static uint32_t adler32Baseline(const uint8_t* bytes, size_t length, uint32_t start = 1);
    static ByteArray inflateRaw(const ByteArray& input, size_t maxOutput = DefaultInflateCap);
};

}  // namespace kestrel
