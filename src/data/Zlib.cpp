#include "data/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// The two header bytes zlib writes for a 32 KiB window, no dictionary and the level (RFC 1950:
// method 8, the level's class in FLEVEL, FCHECK making the pair a multiple of 31).
uint16_t streamHeader(int level) {
    if (level == Z_DEFAULT_COMPRESSION)
        level = 6;
    const unsigned flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (flevel << 6);
    header += 31 - header % 31;
    return static_cast<uint16_t>(header);
}

// Deflates into a scratch and calls `take` with the output. A zlib stream is the raw stream
// between zlib's header and the Adler-32 of the input, which is computed here and not by
// deflate: the stream is the same, and its checksum costs a fraction of deflate's.
template <class Take>
void deflateWith(const uint8_t* input, size_t length, int level, bool zlibStream, Take take) {
    z_stream zs{};
    if (deflateInit2(&zs, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw Error("zlib: cannot start compression");
    const size_t wrapper = zlibStream ? 6 : 0;
    const size_t bound = deflateBound(&zs, static_cast<uLong>(length)) + wrapper;
    thread_local Scratch kept;
    Scratch once;
    Scratch& scratch = bound <= KEPT_SCRATCH ? kept : once;
    if (scratch.size < bound) {
        scratch.bytes.reset(new uint8_t[bound]);
        scratch.size = bound;
    }
    uint8_t* out = scratch.bytes.get();
    zs.next_in = const_cast<Bytef*>(input);
    zs.avail_in = static_cast<uInt>(length);
    zs.next_out = out + (zlibStream ? 2 : 0);
    zs.avail_out = static_cast<uInt>(bound - wrapper);
    int rc = deflate(&zs, Z_FINISH);
    size_t produced = zs.total_out;
    deflateEnd(&zs);
    if (rc != Z_STREAM_END)
        throw Error("zlib: compression failed");
    if (zlibStream) {
        const uint16_t header = streamHeader(level);
        out[0] = static_cast<uint8_t>(header >> 8);
        out[1] = static_cast<uint8_t>(header);
        const uint32_t check = Zlib::adler32(input, length);
        uint8_t* trailer = out + 2 + produced;
        for (int i = 0; i < 4; ++i)
            trailer[i] = static_cast<uint8_t>(check >> (24 - 8 * i));
        produced += wrapper;
    }
    take(out, produced);
}

void deflateInto(const uint8_t* input, size_t length, int level, bool zlibStream, ByteArray& out) {
    deflateWith(input, length, level, zlibStream, [&out](const uint8_t* bytes, size_t n) {
        out.bytes().assign(bytes, bytes + n);
        out.setPosition(0);
    });
}

ByteArray deflateWith(const ByteArray& input, int level, bool zlibStream) {
    ByteArray out;
    deflateInto(input.data(), input.length(), level, zlibStream, out);
    return out;
}

constexpr uint32_t ADLER_BASE = 65521;
// The most bytes after which the sums, started below the base, still fit in 32 bits (zlib's
// NMAX).
constexpr size_t ADLER_BLOCK = 5552;

#if defined(__SSE2__)
// Sixteen bytes a step, at most 128 steps between reductions, so that each column's sum
// stays below 2^15 for the signed multiply-add at the end. The sum of the bytes comes from
// SAD; b gains 16 times the running sum before each step, and the columns' sums weighted
// 16 down to 1. Leaves fewer than 16 bytes.
void adlerSse2(const uint8_t*& bytes, size_t& length, uint32_t& a, uint32_t& b) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (length >= 16) {
        const size_t groups = std::min<size_t>(length / 16, 128);
        __m128i sum = zero, before = zero, columnsLow = zero, columnsHigh = zero;
        const auto columns = [&](__m128i v) {
            columnsLow = _mm_add_epi16(columnsLow, _mm_unpacklo_epi8(v, zero));
            columnsHigh = _mm_add_epi16(columnsHigh, _mm_unpackhi_epi8(v, zero));
        };
        size_t g = 0;
        // Two steps a turn: the running sum before the second is the first's plus its bytes.
        for (; g + 2 <= groups; g += 2, bytes += 32) {
            const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
            const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
            const __m128i s0 = _mm_sad_epu8(v0, zero);
            before = _mm_add_epi32(before, _mm_add_epi32(_mm_slli_epi32(sum, 1), s0));
            sum = _mm_add_epi32(sum, _mm_add_epi32(s0, _mm_sad_epu8(v1, zero)));
            columns(v0);
            columns(v1);
        }
        if (g < groups) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
            before = _mm_add_epi32(before, sum);
            sum = _mm_add_epi32(sum, _mm_sad_epu8(v, zero));
            columns(v);
            bytes += 16;
        }
        const __m128i weighted = _mm_add_epi32(_mm_madd_epi16(columnsLow, weightsLow),
                                               _mm_madd_epi16(columnsHigh, weightsHigh));
        alignas(16) uint32_t s[4], w[4], p[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(s), sum);
        _mm_store_si128(reinterpret_cast<__m128i*>(w), weighted);
        _mm_store_si128(reinterpret_cast<__m128i*>(p), before);
        b = static_cast<uint32_t>((b + uint64_t{16} * groups * a + 16 * (uint64_t{p[0]} + p[2]) +
                                   w[0] + w[1] + w[2] + w[3]) %
                                  ADLER_BASE);
        a = static_cast<uint32_t>((a + uint64_t{s[0]} + s[2]) % ADLER_BASE);
        length -= groups * 16;
    }
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define GEMVALE_ADLER_AVX2 1
// The same with 32 bytes a step where the processor has AVX2: one multiply-add of unsigned
// bytes by their weights (32 down to 1) gives the weighted sums in 16-bit pairs, a second
// widens them. At most 173 steps (the 5552 bytes of zlib's bound) between reductions. Leaves
// fewer than 32 bytes.
[[gnu::target("avx2")]] void adlerAvx2(const uint8_t*& bytes, size_t& length, uint32_t& a,
                                       uint32_t& b) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i weights =
        _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                         13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1);
    while (length >= 32) {
        const size_t steps = std::min<size_t>(length / 32, ADLER_BLOCK / 32);
        __m256i sum = zero, before = zero, weighted = zero;
        for (size_t g = 0; g < steps; ++g, bytes += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
            before = _mm256_add_epi32(before, sum);
            sum = _mm256_add_epi32(sum, _mm256_sad_epu8(v, zero));
            weighted = _mm256_add_epi32(weighted,
                                        _mm256_madd_epi16(_mm256_maddubs_epi16(v, weights), ones));
        }
        alignas(32) uint32_t s[8], w[8], p[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(s), sum);
        _mm256_store_si256(reinterpret_cast<__m256i*>(w), weighted);
        _mm256_store_si256(reinterpret_cast<__m256i*>(p), before);
        uint64_t weightedSum = 0, beforeSum = 0, bytesSum = 0;
        for (int i = 0; i < 8; ++i) {
            weightedSum += w[i];
            beforeSum += p[i];
            bytesSum += s[i];
        }
        b = static_cast<uint32_t>((b + uint64_t{32} * steps * a + 32 * beforeSum + weightedSum) %
                                  ADLER_BASE);
        a = static_cast<uint32_t>((a + bytesSum) % ADLER_BASE);
        length -= steps * 32;
    }
}

bool hasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

uint32_t adlerWith(const uint8_t* bytes, size_t length, uint32_t start, bool wide) {
    uint32_t a = start & 0xFFFF;
    uint32_t b = start >> 16;
#if defined(GEMVALE_ADLER_AVX2)
    if (wide && hasAvx2())
        adlerAvx2(bytes, length, a, b);
#else
    (void)wide;
#endif
#if defined(__SSE2__)
    adlerSse2(bytes, length, a, b);
#endif
    while (length > 0) {
        const size_t n = std::min(length, ADLER_BLOCK);
        for (size_t i = 0; i < n; ++i) {
            a += bytes[i];
            b += a;
        }
        bytes += n;
        length -= n;
        a %= ADLER_BASE;
        b %= ADLER_BASE;
    }
    return (b << 16) | a;
}

}  // namespace

uint32_t Zlib::adler32(const uint8_t* bytes, size_t length, uint32_t start) {
    return adlerWith(bytes, length, start, true);
}

uint32_t Zlib::adler32Baseline(const uint8_t* bytes, size_t length, uint32_t start) {
    return adlerWith(bytes, length, start, false);
}

namespace {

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
    return deflateWith(input, level, true);
}
void Zlib::compressInto(std::string_view input, ByteArray& out, int level) {
    deflateInto(reinterpret_cast<const uint8_t*>(input.data()), input.size(), level, true, out);
}
ByteArray Zlib::uncompress(const ByteArray& input, size_t maxOutput) {
    return inflateWith(input, maxOutput, 15);
}
ByteArray Zlib::deflateRaw(const ByteArray& input, int level) {
    return deflateWith(input, level, false);
}
ByteArray Zlib::inflateRaw(const ByteArray& input, size_t maxOutput) {
    return inflateWith(input, maxOutput, -15);
}

}  // namespace kestrel
