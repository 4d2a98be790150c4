#include "data/Zlib.h"

#include <zlib.h>

#include <memory>

#include "error/Error.h"

namespace kestrel {
namespace {

// Deflate's output goes first to a scratch of the largest size it can reach, so that it runs
// in one call; only the bytes it produced are then copied out, instead of zeroing a whole
// bound-sized result and cutting it back. The scratch is kept for the next call up to a
// size that ordinary data reaches.
constexpr size_t KEPT_SCRATCH = 4u << 20;

struct Scratch {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
};

// windowBits 15: zlib stream; -15: raw deflate. Calls `take` with the output.
template <class Take>
void deflateWith(const uint8_t* input, size_t length, int level, int windowBits, Take take) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error("zlib: cannot start compression");
    const size_t bound = deflateBound(&zs, static_cast<uLong>(length));
    thread_local Scratch kept;
    Scratch once;
    Scratch& scratch = bound <= KEPT_SCRATCH ? kept : once;
    if (scratch.size < bound) {
        scratch.bytes.reset(new uint8_t[bound]);
        scratch.size = bound;
    }
    zs.next_in = const_cast<Bytef*>(input);
    zs.avail_in = static_cast<uInt>(length);
    zs.next_out = scratch.bytes.get();
    zs.avail_out = static_cast<uInt>(bound);
    int rc = deflate(&zs, Z_FINISH);
    size_t produced = zs.total_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw Error("zlib: compression failed");
    take(scratch.bytes.get(), produced);
}

void deflateInto(const uint8_t* input, size_t length, int level, int windowBits, ByteArray& out) {
    deflateWith(input, length, level, windowBits, [&out](const uint8_t* bytes, size_t n) {
        out.bytes().assign(bytes, bytes + n);
        out.setPosition(0);
    });
}

ByteArray deflateWith(const ByteArray& input, int level, int windowBits) {
    ByteArray out;
    deflateInto(input.data(), input.length(), level, windowBits, out);
    return out;
}

ByteArray inflateWith(const ByteArray& input, size_t maxOutput, int windowBits) {
    z_stream zs{};
    if (inflateInit2(&zs, windowBits) != Z_OK)
        throw Error("zlib: cannot start decompression");
    ByteArray out;
    zs.next_in = const_cast<Bytef*>(input.data());
    zs.avail_in = static_cast<uInt>(input.length());
    size_t produced = 0;
    int rc = Z_OK;
    // Once the output holds maxOutput bytes, inflate continues into one spare byte: the stream
    // may still end without more output, and only a byte landing there passes the cap.
    uint8_t spare = 0;
    while (rc != Z_STREAM_END) {
        const bool atCap = produced == out.length() && produced >= maxOutput;
        if (produced == out.length() && !atCap) {
            size_t grow = std::max<size_t>(4096, std::min(produced, maxOutput - produced));
            out.setLength(std::min(maxOutput, produced + grow));
        }
        zs.next_out = atCap ? &spare : out.data() + produced;
        zs.avail_out = atCap ? 1 : static_cast<uInt>(out.length() - produced);
        rc = inflate(&zs, Z_NO_FLUSH);
        if (atCap && zs.avail_out == 0) {
            inflateEnd(&zs);
            throw ZlibLimitError("zlib: data inflates beyond the limit of " +
                                 std::to_string(maxOutput) + " bytes");
        }
        if (!atCap)
            produced = out.length() - zs.avail_out;
        if (rc == Z_STREAM_END)
            break;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && zs.avail_out > 0) {
            inflateEnd(&zs);
            throw Error("zlib: data is truncated");
        }
        if (rc != Z_OK && rc != Z_BUF_ERROR) {
            std::string msg = zs.msg ? zs.msg : "invalid data";
            inflateEnd(&zs);
            throw Error("zlib: " + msg + " at input byte " + std::to_string(zs.total_in));
        }
    }
    size_t consumed = zs.total_in;
    inflateEnd(&zs);
    if (consumed != input.length())
        throw Error("zlib: " + std::to_string(input.length() - consumed) +
                    " bytes of trailing data after the stream");
    out.setLength(produced);
    out.setPosition(0);
    return out;
}

}  // namespace

ByteArray Zlib::compress(const ByteArray& input, int level) {
    return deflateWith(input, level, 15);
}
void Zlib::compressInto(std::string_view input, ByteArray& out, int level) {
    deflateInto(reinterpret_cast<const uint8_t*>(input.data()), input.size(), level, 15, out);
}
ByteArray Zlib::uncompress(const ByteArray& input, size_t maxOutput) {
    return inflateWith(input, maxOutput, 15);
}
ByteArray Zlib::deflateRaw(const ByteArray& input, int level) {
    return deflateWith(input, level, -15);
}
ByteArray Zlib::inflateRaw(const ByteArray& input, size_t maxOutput) {
    return inflateWith(input, maxOutput, -15);
}

}  // namespace kestrel
