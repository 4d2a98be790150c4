#include "crypto/SHA1.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "error/Error.h"

using kestrel::SHA1;

namespace {

// Golden digests from tests/tools/sha1_vectors.py (hashlib).
struct Vector {
    const char* name;
    std::string bytes;
    const char* hex;
    const char* b64;
};

// The bytes of the "1000 varied bytes" vector.
std::string variedBytes() {
    std::string bytes;
    for (int i = 0; i < 1000; ++i)
        bytes += static_cast<char>((i * 131 + i / 7) % 256);
    return bytes;
}

std::vector<Vector> vectors() {
    return {
        {"abc", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d", "qZk+NkcGgWq6PiVxeFDCbJzQ2J0"},
        {"empty", "", "da39a3ee5e6b4b0d3255bfef95601890afd80709", "2jmj7l5rSw0yVb/vlWAYkK/YBwk"},
        {"448-bit", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1", "hJg+RBw70m66rkqh+VEp5eVGcPE"},
        {"million a", std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
         "NKqXPNTE2qT2Husr260nMWU0AW8"},
        {"55 bytes", std::string(55, 'x'), "cef734ba81a024479e09eb5a75b6ddae62e6abf1",
         "zvc0uoGgJEeeCetadbbdrmLmq/E"},
        {"56 bytes", std::string(56, 'x'), "901305367c259952f4e7af8323f480d59f81335b",
         "kBMFNnwlmVL056+DI/SA1Z+BM1s"},
        {"64 bytes", std::string(64, 'x'), "bb2fa3ee7afb9f54c6dfb5d021f14b1ffe40c163",
         "uy+j7nr7n1TG37XQIfFLH/5AwWM"},
        {"1000 varied bytes", variedBytes(), "11023d04e784c50be8a21ac21893e1e66f116948",
         "EQI9BOeExQvoohrCGJPh5m8RaUg"},
    };
}

std::u16string asText(const std::string& bytes) {
    return std::u16string(bytes.begin(), bytes.end());
}

TEST(SHA1Test, PublishedAndPaddingBoundaryVectors) {
    for (const Vector& v : vectors()) {
        SCOPED_TRACE(v.name);
        const std::u16string text = asText(v.bytes);
        EXPECT_EQ(SHA1::hexDigest(v.bytes), v.hex);
        EXPECT_EQ(SHA1::hex_sha1(text), v.hex);
        EXPECT_EQ(SHA1::b64_sha1(text), v.b64);
        std::vector<uint32_t> words = SHA1::str2binb(text);
        const SHA1::DigestWords core =
            SHA1::core_sha1(words, static_cast<uint32_t>(text.size() * 8));
        EXPECT_EQ(SHA1::binb2hex(core), v.hex);
        const SHA1::Digest raw = SHA1::digest(v.bytes);
        const std::u16string str = SHA1::str_sha1(text);
        ASSERT_EQ(str.size(), 20u);
        for (size_t i = 0; i < 20; ++i)
            EXPECT_EQ(str[i], raw[i]) << i;
    }
}

TEST(SHA1Test, SelfTestAndBase64Length) {
    EXPECT_TRUE(SHA1::sha1_vm_test());
    EXPECT_EQ(SHA1::b64_sha1(u"anything").size(), 27u);
}

TEST(SHA1Test, TextUnitsKeepOnlyTheirLowByte) {
    // Golden: "one byte 0" and "one byte 233" of tests/tools/sha1_vectors.py.
    EXPECT_EQ(SHA1::hex_sha1(std::u16string(1, char16_t(256))),
              "5ba93c9db0cff93f52b521d7420e43f6eda2784f");
    EXPECT_EQ(SHA1::hex_sha1(std::u16string(1, char16_t(233))),
              "1599e9fa41ec68c80230491902786bee889f5bcb");
    EXPECT_EQ(SHA1::hex_sha1(u"\u0161bc"), SHA1::hex_sha1(u"abc"));
}

TEST(SHA1Test, CoreHashesOnlyTheFirstBitLengthBits) {
    // Golden: the bit-message cases of tests/tools/sha1_vectors.py. The words hold whole
    // bytes of the text, so every case also has bits after the message that must be ignored.
    struct Case {
        const char* text;
        uint32_t bits;
        const char* hex;
    };
    const Case cases[] = {
        {"abc", 12, "5975a42989cec5e8afce82557c2350ea95811d94"},
        {"abcd", 31, "eea8b3d05e401f79d4523e1a2f8c40abb4ad0416"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 447,
         "fa1bd09fc2878cbb4098c733c1c1e086765b85a3"},
        {"abcdef", 24, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<uint32_t> words = SHA1::str2binb(asText(c.text));
        EXPECT_EQ(SHA1::binb2hex(SHA1::core_sha1(words, c.bits)), c.hex);
    }
}

TEST(SHA1Test, CoreLeavesWordsPastThePaddedMessageAlone) {
    std::vector<uint32_t> words = SHA1::str2binb(u"abc");
    words.resize(40, 0x01020304u);
    EXPECT_EQ(SHA1::binb2hex(SHA1::core_sha1(words, 24)),
              "a9993e364706816aba3e25717850c26c9cd0d89d");
    ASSERT_EQ(words.size(), 40u);
    EXPECT_EQ(words[15], 24u);
    for (size_t i = 16; i < words.size(); ++i)
        EXPECT_EQ(words[i], 0x01020304u) << i;
}

TEST(SHA1Test, CoreRefusesALengthBeyondTheWords) {
    std::vector<uint32_t> words(2, 0u);
    try {
        SHA1::core_sha1(words, 65);
        FAIL() << "no error";
    } catch (const kestrel::RangeError& e) {
        EXPECT_STREQ(e.what(), "SHA1 bit length 65 exceeds the 2 words given");
    }
}

}  // namespace
