#pragma once
// SHA-1 digests (FIPS 180-4) of byte data and of text.
//
// Text is taken as a sequence of 16-bit code units, each contributing one byte: its low
// 8 bits (a unit above 255 loses its high bits). Results are written as lower-case
// hexadecimal, as Base64 without padding (27 characters for a digest) or as one code unit
// per byte. The word-level operations expose the classic construction over big-endian
// 32-bit words for callers that build messages themselves.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class SHA1 {
public:
    using Digest = std::array<uint8_t, 20>;
    using DigestWords = std::array<uint32_t, 5>;

    // Hexadecimal digits in lower case (0) or upper case (any other value).
    static constexpr int hexcase = 0;
    // The text written for each missing Base64 position.
    static constexpr std::string_view b64pad = "";

    // Digest of bytes, of any length.
    static Digest digest(std::span<const uint8_t> bytes);
    static Digest digest(std::string_view bytes);
    // The same digest as 40 lower-case hexadecimal digits.
    static std::string hexDigest(std::span<const uint8_t> bytes);
    static std::string hexDigest(std::string_view bytes);

    // Digests of text.
    static std::string hex_sha1(std::u16string_view text);
    static std::string b64_sha1(std::u16string_view text);
    static std::u16string str_sha1(std::u16string_view text);
    // Whether hex_sha1 of "abc" gives the published digest.
    static bool sha1_vm_test();

    // HMAC-SHA1 of text under a text key, both read one byte per code unit (see HmacSHA1).
    static std::string hex_hmac_sha1(std::u16string_view key, std::u16string_view data);
    static std::string b64_hmac_sha1(std::u16string_view key, std::u16string_view data);
    static std::u16string str_hmac_sha1(std::u16string_view key, std::u16string_view data);
    static DigestWords core_hmac_sha1(std::u16string_view key, std::u16string_view data);

    // The state before the first block, and one 64-byte block folded into a state: the
    // pieces HMAC uses to absorb its key pads once for many messages.
    static DigestWords InitialState();
    static void compressBlock(DigestWords& state, std::span<const uint8_t, 64> block);
    // The same for a block already packed into sixteen big-endian words.
    static void compressWords(DigestWords& state, const uint32_t (&block)[16]);
    // Folds the message into a state that has already absorbed `prefixBytes` bytes (a whole
    // number of blocks) and writes the padding and the total length: the digest of prefix and
    // message.
    static DigestWords finish(DigestWords state, uint64_t prefixBytes,
                              std::span<const uint8_t> message);
    // Blocks compressed by this process so far, for cost measurements.
    static uint64_t CompressionCount();

    // Digest words of the message held in the first bitLength bits of words, which may be any
    // number of bits; whatever follows them is taken as padding. The array is extended in
    // place with the padding and the length; words past the padded message are neither read
    // nor changed. bitLength must not exceed the bits the array holds (RangeError otherwise).
    static DigestWords core_sha1(std::vector<uint32_t>& words, uint32_t bitLength);
    // The text's bytes packed into words, most significant byte first.
    static std::vector<uint32_t> str2binb(std::u16string_view text);
    static std::string binb2hex(std::span<const uint32_t> words);
    static std::string binb2b64(std::span<const uint32_t> words);
    static std::u16string binb2str(std::span<const uint32_t> words);
};

}  // namespace kestrel
