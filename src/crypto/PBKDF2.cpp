/*
 * Derives a key block by block: each block chains HMACs from the salt and a block number, XORs all
 * the results together and is appended as hexadecimal text. The constructor validates the ranges,
 * so deriveKey can rely on them.
 */
#include "crypto/PBKDF2.h"

#include <vector>

#include "crypto/HmacSHA1.h"
#include "error/Error.h"

namespace kestrel {
namespace {

constexpr uint64_t kBlockBytes = 20;
// Block numbers start at 1 and are written in four bytes, which limits their count.
constexpr uint64_t kMaxLength = uint64_t(0xFFFFFFFFu) * kBlockBytes;

std::vector<uint8_t> textBytes(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() + 4);
    for (char16_t ch : text)
        bytes.push_back(uint8_t(ch & 0xFF));
    return bytes;
}

}  // namespace

PBKDF2::PBKDF2(std::u16string_view password, std::u16string_view salt, int64_t iterations,
               int64_t length)
    : password_(password), salt_(salt) {
    if (iterations < 1 || iterations > int64_t(0xFFFFFFFFu))
        throw RangeError("PBKDF2 iterations must be from 1 to 4294967295, not " +
                         std::to_string(iterations));
    if (length < 0 || uint64_t(length) > kMaxLength)
        throw RangeError("PBKDF2 length must be from 0 to " + std::to_string(kMaxLength) +
                         " bytes, not " + std::to_string(length));
    iterations_ = uint32_t(iterations);
    length_ = uint64_t(length);
}

std::string PBKDF2::deriveKey() const {
    const HmacSHA1 prf(textBytes(password_));
    std::vector<uint8_t> first = textBytes(salt_);
    const size_t saltSize = first.size();
    first.resize(saltSize + 4);
    std::string out;
    out.reserve(size_t(length_ * 2));
    // Rounds up: 25 bytes give 44 / 20 = 2 blocks, and a length of 0 gives none and an empty text.
    const uint64_t blocks = (length_ + kBlockBytes - 1) / kBlockBytes;
    for (uint64_t i = 1; i <= blocks; ++i) {
        // The block number follows the salt, most significant byte first, and overwrites the
        // previous one in place.
        for (size_t b = 0; b < 4; ++b)
            first[saltSize + b] = uint8_t(i >> (8 * (3 - b)));
        SHA1::DigestWords value = prf.mac(first);
        SHA1::DigestWords block = value;
        // Starts at 1 because the MAC of salt and number was already the first iteration.
        for (uint32_t n = 1; n < iterations_; ++n) {
            value = prf.mac(value);
            for (size_t w = 0; w < block.size(); ++w)
                block[w] ^= value[w];
        }
        // For 25 bytes the second block supplies 25 - 20 = 5 bytes, so 10 digits.
        const uint64_t take = std::min(kBlockBytes, length_ - (i - 1) * kBlockBytes);
        out += SHA1::binb2hex(block).substr(0, size_t(take * 2));
    }
    return out;
}

}  // namespace kestrel
