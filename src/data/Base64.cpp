/*
 * Turns bytes into Base64 text and back. Encoding runs through append, which sizes the output once
 * and then fills it in three stages sharing one input index: six-byte steps, three-byte steps and
 * a padded tail. The first two stages write two characters per lookup in a table built at compile
 * time. Decoding goes character by character through sextet, gathers six bits at a time and throws
 * on malformed text.
 */
#include "data/Base64.h"

#include <bit>
#include <cstring>

#include "error/Error.h"

namespace kestrel {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet, so the two must change together. The answer -1 also covers '=', which
// decode handles before it asks.
int sextet(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}
}  // namespace

std::string Base64::encode(const ByteArray& bytes) {
    std::string out;
    append(out, bytes.data(), bytes.length());
    return out;
}

namespace {

// The two characters of every 12-bit group, first character in the low byte's place of the
// text: one lookup writes two characters.
struct PairTable {
    char pairs[4096][2];
};
constexpr PairTable makePairs() {
    PairTable t{};
    for (int v = 0; v < 4096; ++v) {
        t.pairs[v][0] = kAlphabet[v >> 6];
        t.pairs[v][1] = kAlphabet[v & 63];
    }
    return t;
}
constexpr PairTable kPairs = makePairs();

}  // namespace

// The resize may move out's storage, so the input must not lie inside out.
void Base64::append(std::string& out, const uint8_t* p, size_t n) {
    const size_t start = out.size();
    out.resize(start + (n + 2) / 3 * 4);
    char* o = out.data() + start;
    size_t i = 0;
    // Six bytes a step, read as one word of eight (the last two stay unused), while eight
    // bytes remain to read.
    for (; i + 8 <= n; i += 6, o += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        // Puts the first input byte in the top bits, so the four 12-bit groups sit at shifts 52,
        // 40, 28 and 16.
        if constexpr (std::endian::native == std::endian::little)
            word = __builtin_bswap64(word);
        std::memcpy(o, kPairs.pairs[(word >> 52) & 4095], 2);
        std::memcpy(o + 2, kPairs.pairs[(word >> 40) & 4095], 2);
        std::memcpy(o + 4, kPairs.pairs[(word >> 28) & 4095], 2);
        std::memcpy(o + 6, kPairs.pairs[(word >> 16) & 4095], 2);
    }
    // At most seven bytes are left here, so this runs twice at most.
    for (; i + 3 <= n; i += 3, o += 4) {
        const uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        std::memcpy(o, kPairs.pairs[v >> 12], 2);
        std::memcpy(o + 2, kPairs.pairs[v & 4095], 2);
    }
    // The missing bytes count as zero bits: the single byte 0x4D gives sextets 19 and 16, hence
    // "TQ==".
    if (n - i == 1) {
        const uint32_t v = uint32_t(p[i]) << 16;
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = '=';
        o[3] = '=';
    } else if (n - i == 2) {
        const uint32_t v = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8);
        o[0] = kAlphabet[v >> 18];
        o[1] = kAlphabet[(v >> 12) & 63];
        o[2] = kAlphabet[(v >> 6) & 63];
        o[3] = '=';
    }
}

ByteArray Base64::decode(std::string_view text) {
    ByteArray out;
    uint32_t acc = 0;
    int bits = 0, count = 0, padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        if (c == '=') {
            ++padding;
            ++count;
            continue;
        }
        int v = sextet(c);
        // Once a '=' has been seen, only more '=' or white space may follow.
        if (v < 0 || padding > 0)
            throw Error("base64: invalid character at offset " + std::to_string(i));
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        ++count;
        // Old bits shift out of the top of acc harmlessly, since fewer than eight are ever
        // pending. Bits left at the end are dropped: "TWE=" yields 0x4D and 0x61 with two bits
        // over.
        if (bits >= 8) {
            bits -= 8;
            out.writeByte(static_cast<uint8_t>(acc >> bits));
        }
    }
    // White space is not counted, but '=' is.
    if (count % 4 != 0 || padding > 2)
        throw Error("base64: text length is not a multiple of 4");
    out.setPosition(0);
    return out;
}

}  // namespace kestrel
