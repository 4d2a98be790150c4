/*
 * Computes HMAC-SHA1 from two SHA-1 states that the constructor prepares by absorbing the padded
 * key. Each MAC copies these states, so one object serves many messages without touching the key
 * again.
 */
#include "crypto/HmacSHA1.h"

#include <array>

namespace kestrel {
namespace {

constexpr size_t kBlockBytes = 64;

std::array<uint8_t, 20> digestBytes(const SHA1::DigestWords& words) {
    std::array<uint8_t, 20> out;
    // Most significant byte first: byte 5 comes from word 1, shifted right by 16.
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = uint8_t(words[i / 4] >> ((3 - i % 4) * 8));
    return out;
}

SHA1::DigestWords absorbPad(std::span<const uint8_t, kBlockBytes> key, uint8_t pad) {
    std::array<uint8_t, kBlockBytes> block;
    for (size_t i = 0; i < kBlockBytes; ++i)
        block[i] = key[i] ^ pad;
    SHA1::DigestWords state = SHA1::InitialState();
    SHA1::compressBlock(state, block);
    return state;
}

}  // namespace

HmacSHA1::HmacSHA1(std::span<const uint8_t> key) {
    std::array<uint8_t, kBlockBytes> padded{};
    // A key of exactly 64 bytes is used as it is; a longer one becomes its 20-byte digest followed
    // by 44 zeros.
    if (key.size() > kBlockBytes) {
        const auto hashed = digestBytes(SHA1::finish(SHA1::InitialState(), 0, key));
        std::copy(hashed.begin(), hashed.end(), padded.begin());
    } else {
        std::copy(key.begin(), key.end(), padded.begin());
    }
    inner_ = absorbPad(padded, 0x36);
    outer_ = absorbPad(padded, 0x5C);
}

SHA1::DigestWords HmacSHA1::mac(std::span<const uint8_t> message) const {
    // The prefix of 64 bytes makes the length in the padding include the pad block already
    // absorbed.
    const auto inner = digestBytes(SHA1::finish(inner_, kBlockBytes, message));
    return SHA1::finish(outer_, kBlockBytes, inner);
}

SHA1::DigestWords HmacSHA1::mac(const SHA1::DigestWords& digest) const {
    // Each hash covers its pad block and 20 bytes: one block of the digest's words, the one
    // bit and the bit length of 84 bytes.
    uint32_t block[16] = {digest[0], digest[1], digest[2], digest[3], digest[4], 0x80000000u};
    // 84 bytes are 672 bits, which fits the low length word; block[14], the high one, stays zero.
    block[15] = (kBlockBytes + 20) * 8;
    SHA1::DigestWords inner = inner_;
    SHA1::compressWords(inner, block);
    // Only the five digest words change, as the outer hash also covers 84 bytes and needs
    // identical padding.
    for (size_t i = 0; i < 5; ++i)
        block[i] = inner[i];
    SHA1::DigestWords outer = outer_;
    SHA1::compressWords(outer, block);
    return outer;
}

}  // namespace kestrel
