#include "crypto/SHA1.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "crypto/HmacSHA1.h"
#include "error/Error.h"

namespace kestrel {
namespace {

constexpr uint32_t kInitial[5] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u, 0xC3D2E1F0u};

uint32_t rotl(uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

// The four round functions of SHA-1 (choose, parity, majority, parity), in forms with fewer
// operations than the standard's that give the same values.
struct Choose {
    static constexpr uint32_t k = 0x5A827999u;
    static uint32_t f(uint32_t b, uint32_t c, uint32_t d) { return d ^ (b & (c ^ d)); }
};
struct Parity1 {
    static constexpr uint32_t k = 0x6ED9EBA1u;
    static uint32_t f(uint32_t b, uint32_t c, uint32_t d) { return b ^ c ^ d; }
};
struct Majority {
    static constexpr uint32_t k = 0x8F1BBCDCu;
    static uint32_t f(uint32_t b, uint32_t c, uint32_t d) { return (b & c) | (d & (b | c)); }
};
struct Parity2 {
    static constexpr uint32_t k = 0xCA62C1D6u;
    static uint32_t f(uint32_t b, uint32_t c, uint32_t d) { return b ^ c ^ d; }
};

// One round, with the words renamed instead of moved: the caller rotates the names.
template <class F>
inline void round(uint32_t a, uint32_t& b, uint32_t c, uint32_t d, uint32_t& e, uint32_t w) {
    e += rotl(a, 5) + F::f(b, c, d) + F::k + w;
    b = rotl(b, 30);
}

// Twenty rounds of one function from round t on, five at a time.
template <class F>
inline void rounds(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e,
                   const uint32_t* w) {
    for (int t = 0; t < 20; t += 5) {
        round<F>(a, b, c, d, e, w[t]);
        round<F>(e, a, b, c, d, w[t + 1]);
        round<F>(d, e, a, b, c, w[t + 2]);
        round<F>(c, d, e, a, b, w[t + 3]);
        round<F>(b, c, d, e, a, w[t + 4]);
    }
}

// The message schedule: w[t] for t >= 16 is the XOR of w[t-3], w[t-8], w[t-14] and w[t-16]
// rotated left by one.
void schedule(uint32_t w[80]) {
#if defined(__SSE2__)
    // Four words a step. The last of the four needs the first (its w[t-3]): it is computed
    // with zero in that place and then takes the first's share, which XOR allows, rotated once
    // more.
    auto rotate = [](__m128i v, int n) {
        return _mm_or_si128(_mm_slli_epi32(v, n), _mm_srli_epi32(v, 32 - n));
    };
    auto step = [rotate](__m128i back16, __m128i back12, __m128i back8, __m128i back4) {
        // w[t-14 .. t-11]: the high half of the words from t-16, the low half from t-12.
        const __m128i back14 =
            _mm_castpd_si128(_mm_shuffle_pd(_mm_castsi128_pd(back16), _mm_castsi128_pd(back12), 1));
        const __m128i back3 = _mm_srli_si128(back4, 4);  // w[t-3 .. t-1], 0
        const __m128i mixed =
            _mm_xor_si128(_mm_xor_si128(back16, back14), _mm_xor_si128(back8, back3));
        return _mm_xor_si128(rotate(mixed, 1), rotate(_mm_slli_si128(mixed, 12), 2));
    };
    auto* words = reinterpret_cast<__m128i*>(w);
    // The last sixteen words stay in registers, four steps a turn so that none is copied.
    __m128i a = _mm_load_si128(words), b = _mm_load_si128(words + 1), c = _mm_load_si128(words + 2),
            d = _mm_load_si128(words + 3);
    for (int t = 4; t < 20; t += 4) {
        a = step(a, b, c, d);
        _mm_store_si128(words + t, a);
        b = step(b, c, d, a);
        _mm_store_si128(words + t + 1, b);
        c = step(c, d, a, b);
        _mm_store_si128(words + t + 2, c);
        d = step(d, a, b, c);
        _mm_store_si128(words + t + 3, d);
    }
#else
    for (int t = 16; t < 80; ++t)
        w[t] = rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
#endif
}

// One 512-bit block folded into the state; w holds its sixteen words and gets the rest.
void compressScheduled(uint32_t state[5], uint32_t w[80]) {
    schedule(w);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    rounds<Choose>(a, b, c, d, e, w);
    rounds<Parity1>(a, b, c, d, e, w + 20);
    rounds<Majority>(a, b, c, d, e, w + 40);
    rounds<Parity2>(a, b, c, d, e, w + 60);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

void loadBlock(const uint8_t* p, uint32_t block[16]) {
    for (int i = 0; i < 16; ++i) {
        uint32_t word;
        std::memcpy(&word, p + 4 * i, 4);
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap32(word);
        block[i] = word;
    }
}

// One block of sixteen big-endian words folded into the state.
void compress(uint32_t state[5], const uint32_t block[16]) {
    alignas(16) uint32_t w[80];
    std::memcpy(w, block, 64);
    compressScheduled(state, w);
}

// One block of 64 bytes folded into the state, read straight into the schedule.
void compressBytes(uint32_t state[5], const uint8_t* bytes) {
    alignas(16) uint32_t w[80];
    loadBlock(bytes, w);
    compressScheduled(state, w);
}

uint64_t compressions = 0;

void compressBytesCounted(uint32_t state[5], const uint8_t* bytes) {
    ++compressions;
    compressBytes(state, bytes);
}

void compressCounted(uint32_t state[5], const uint32_t block[16]) {
    ++compressions;
    compress(state, block);
}

std::vector<uint8_t> textBytes(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size());
    for (char16_t ch : text)
        bytes.push_back(uint8_t(ch & 0xFF));
    return bytes;
}

uint8_t wordByte(std::span<const uint32_t> words, size_t i) {
    return uint8_t(words[i >> 2] >> ((3 - i % 4) * 8));
}

SHA1::DigestWords digestWords(std::span<const uint8_t> bytes) {
    return SHA1::finish(SHA1::InitialState(), 0, bytes);
}

}  // namespace

SHA1::DigestWords SHA1::InitialState() {
    DigestWords state;
    for (int i = 0; i < 5; ++i)
        state[i] = kInitial[i];
    return state;
}

void SHA1::compressBlock(DigestWords& state, std::span<const uint8_t, 64> block) {
    compressBytesCounted(state.data(), block.data());
}

void SHA1::compressWords(DigestWords& state, const uint32_t (&block)[16]) {
    compressCounted(state.data(), block);
}

SHA1::DigestWords SHA1::finish(DigestWords state, uint64_t prefixBytes,
                               std::span<const uint8_t> bytes) {
    size_t offset = 0;
    for (; bytes.size() - offset >= 64; offset += 64) {
        compressBytesCounted(state.data(), bytes.data() + offset);
    }
    // The tail, the one bit, zeros and the 64-bit message length in bits.
    uint8_t tail[128] = {};
    const size_t rest = bytes.size() - offset;
    for (size_t i = 0; i < rest; ++i)
        tail[i] = bytes[offset + i];
    tail[rest] = 0x80;
    const size_t tailSize = rest < 56 ? 64 : 128;
    const uint64_t bits = (prefixBytes + uint64_t(bytes.size())) * 8u;
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 1 - i] = uint8_t(bits >> (8 * i));
    for (size_t b = 0; b < tailSize; b += 64) {
        compressBytesCounted(state.data(), tail + b);
    }
    return state;
}

uint64_t SHA1::CompressionCount() {
    return compressions;
}

SHA1::Digest SHA1::digest(std::span<const uint8_t> bytes) {
    const DigestWords words = digestWords(bytes);
    Digest out;
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = wordByte(words, i);
    return out;
}

SHA1::Digest SHA1::digest(std::string_view bytes) {
    return digest(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string SHA1::hexDigest(std::span<const uint8_t> bytes) {
    return binb2hex(digestWords(bytes));
}

std::string SHA1::hexDigest(std::string_view bytes) {
    return hexDigest(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

std::string SHA1::hex_sha1(std::u16string_view text) {
    return binb2hex(digestWords(textBytes(text)));
}

std::string SHA1::b64_sha1(std::u16string_view text) {
    return binb2b64(digestWords(textBytes(text)));
}

std::u16string SHA1::str_sha1(std::u16string_view text) {
    return binb2str(digestWords(textBytes(text)));
}

bool SHA1::sha1_vm_test() {
    return hex_sha1(u"abc") == "a9993e364706816aba3e25717850c26c9cd0d89d";
}

SHA1::DigestWords SHA1::core_sha1(std::vector<uint32_t>& words, uint32_t bitLength) {
    if (uint64_t(bitLength) > uint64_t(words.size()) * 32u)
        throw RangeError("SHA1 bit length " + std::to_string(bitLength) + " exceeds the " +
                         std::to_string(words.size()) + " words given");
    // The padded message ends with the length in the last word of its final block. Its bits
    // after the message are padding: the one bit right after the message, then zeros.
    const size_t lengthIndex = size_t(((uint64_t(bitLength) + 64u) >> 9) << 4) + 15u;
    if (words.size() <= lengthIndex)
        words.resize(lengthIndex + 1, 0u);
    const size_t last = bitLength >> 5;
    const uint32_t used = bitLength & 31u;
    words[last] = (used ? words[last] & ~(0xFFFFFFFFu >> used) : 0u) | (0x80000000u >> used);
    for (size_t i = last + 1; i < lengthIndex; ++i)
        words[i] = 0u;
    words[lengthIndex] = bitLength;

    uint32_t state[5];
    for (int i = 0; i < 5; ++i)
        state[i] = kInitial[i];
    for (size_t i = 0; i <= lengthIndex; i += 16)
        compressCounted(state, words.data() + i);
    DigestWords out;
    for (int i = 0; i < 5; ++i)
        out[i] = state[i];
    return out;
}

std::vector<uint32_t> SHA1::str2binb(std::u16string_view text) {
    std::vector<uint32_t> words((text.size() + 3) / 4, 0u);
    for (size_t i = 0; i < text.size(); ++i)
        words[i >> 2] |= uint32_t(text[i] & 0xFF) << (24 - (i % 4) * 8);
    return words;
}

std::string SHA1::binb2hex(std::span<const uint32_t> words) {
    const char* digits = hexcase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(words.size() * 8);
    for (size_t i = 0; i < words.size() * 4; ++i) {
        const uint8_t b = wordByte(words, i);
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

std::string SHA1::binb2b64(std::span<const uint32_t> words) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t byteCount = words.size() * 4;
    const auto byteOrZero = [&](size_t i) -> uint32_t {
        return i < byteCount ? wordByte(words, i) : 0u;
    };
    std::string out;
    for (size_t i = 0; i < byteCount; i += 3) {
        const uint32_t triplet =
            (byteOrZero(i) << 16) | (byteOrZero(i + 1) << 8) | byteOrZero(i + 2);
        for (size_t j = 0; j < 4; ++j) {
            if (i * 8 + j * 6 > byteCount * 8)
                out += b64pad;
            else
                out += kAlphabet[(triplet >> (6 * (3 - j))) & 0x3F];
        }
    }
    return out;
}

std::u16string SHA1::binb2str(std::span<const uint32_t> words) {
    std::u16string out;
    out.reserve(words.size() * 4);
    for (size_t i = 0; i < words.size() * 4; ++i)
        out += char16_t(wordByte(words, i));
    return out;
}

std::string SHA1::hex_hmac_sha1(std::u16string_view key, std::u16string_view data) {
    return binb2hex(core_hmac_sha1(key, data));
}

std::string SHA1::b64_hmac_sha1(std::u16string_view key, std::u16string_view data) {
    return binb2b64(core_hmac_sha1(key, data));
}

std::u16string SHA1::str_hmac_sha1(std::u16string_view key, std::u16string_view data) {
    return binb2str(core_hmac_sha1(key, data));
}

SHA1::DigestWords SHA1::core_hmac_sha1(std::u16string_view key, std::u16string_view data) {
    return HmacSHA1(textBytes(key)).mac(textBytes(data));
}

}  // namespace kestrel
