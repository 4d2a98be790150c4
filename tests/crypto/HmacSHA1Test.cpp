#include "crypto/HmacSHA1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/SHA1.h"

using kestrel::SHA1;

namespace {

std::u16string text(const std::string& bytes) {
    std::u16string out;
    for (unsigned char c : bytes)
        out += char16_t(c);
    return out;
}

std::string repeat(char c, size_t n) {
    return std::string(n, c);
}

struct HmacCase {
    const char* name;
    std::u16string key;
    std::u16string data;
    const char* hex;
    const char* b64;
};

// Golden values from tests/tools/hmac_golden.py (Python's hmac): RFC 2202's seven cases,
// then keys at and past the block size, bytes 0 and 233, and data lengths around the block
// padding. Code units above 255 keep their low byte only.
std::vector<HmacCase> cases() {
    std::string key4;
    for (int i = 1; i <= 25; ++i)
        key4 += char(i);
    return {
        {"rfc2202 1", text(repeat('\x0b', 20)), u"Hi There",
         "b617318655057264e28bc0b6fb378c8ef146be00", "thcxhlUFcmTii8C2+zeMjvFGvgA"},
        {"rfc2202 2", u"Jefe", u"what do ya want for nothing?",
         "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79", "7/zfauXrL6LSdBbV8YTfnCWafHk"},
        {"rfc2202 3", text(repeat('\xaa', 20)), text(repeat('\xdd', 50)),
         "125d7342b9ac11cd91a39af48aa17b4f63f175d3", "El1zQrmsEc2Ro5r0iqF7T2PxddM"},
        {"rfc2202 4", text(key4), text(repeat('\xcd', 50)),
         "4c9007f4026250c6bc8414f9bf50c86c2d7235da", "TJAH9AJiUMa8hBT5v1DIbC1yNdo"},
        {"rfc2202 5", text(repeat('\x0c', 20)), u"Test With Truncation",
         "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04", "TBoDQktV4H/n8nvh1Yu5MkqaWgQ"},
        {"rfc2202 6", text(repeat('\xaa', 80)),
         u"Test Using Larger Than Block-Size Key - Hash Key First",
         "aa4ae5e15272d00e95705637ce8a3b55ed402112", "qkrl4VJy0A6VcFY3zoo7Ve1AIRI"},
        {"rfc2202 7", text(repeat('\xaa', 80)),
         u"Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "e8e99d0f45237d786d6bbaa7965c7808bbff1a91", "6OmdD0UjfXhta7qnllx4CLv/GpE"},
        {"key 64", text(repeat('k', 64)), u"data", "fd6ac0544a139c8a65af3b45cd347d1f8d6fc5c2",
         "/WrAVEoTnIplrztFzTR9H41vxcI"},
        {"key 65", text(repeat('k', 65)), u"data", "ce69e0604a581a20b9758fafea17888f2fbf15ec",
         "zmngYEpYGiC5dY+v6heIjy+/Few"},
        {"code 256 reads as byte 0", u"\u0100", u"\u0100",
         "3bed69f1c6abb4c8a2dcb7207b0e9458196f59ae", "O+1p8cartMii3Lcgew6UWBlvWa4"},
        {"code 233", u"\u00e9", u"\u00e9", "a498dce5513beb6475da135cda484b72ce78f398",
         "pJjc5VE762R12hNc2khLcs5485g"},
        {"code 489 reads as byte 233", u"\u01e9", u"\u01e9",
         "a498dce5513beb6475da135cda484b72ce78f398", "pJjc5VE762R12hNc2khLcs5485g"},
        {"empty", u"", u"", "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d",
         "+9sdGxiqbAgyS31ktx+3Y3BpDh0"},
        {"data 55", u"key", text(repeat('d', 55)), "4914ea5d81d3fe2eae4d5173dd9920a36856e903",
         "SRTqXYHT/i6uTVFz3Zkgo2hW6QM"},
        {"data 56", u"key", text(repeat('d', 56)), "e85e512a2de7629a5765b5f1931906979a1fe804",
         "6F5RKi3nYppXZbXxkxkGl5of6AQ"},
        {"data 64", u"key", text(repeat('d', 64)), "af272abca3bd0072a4aa34204c328642e8b21ede",
         "rycqvKO9AHKkqjQgTDKGQuiyHt4"},
    };
}

TEST(HmacSHA1Test, TextFormsMatchTheGoldens) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SHA1::hex_hmac_sha1(c.key, c.data), c.hex);
        const std::string b64 = SHA1::b64_hmac_sha1(c.key, c.data);
        EXPECT_EQ(b64, c.b64);
        EXPECT_EQ(b64.size(), 27u);
        const std::u16string str = SHA1::str_hmac_sha1(c.key, c.data);
        ASSERT_EQ(str.size(), 20u);
        std::string hex;
        for (char16_t unit : str) {
            ASSERT_LE(unit, 255);
            static const char* digits = "0123456789abcdef";
            hex += digits[unit >> 4];
            hex += digits[unit & 15];
        }
        EXPECT_EQ(hex, c.hex);
        EXPECT_EQ(SHA1::binb2hex(SHA1::core_hmac_sha1(c.key, c.data)), c.hex);
    }
}

TEST(HmacSHA1Test, OneKeyServesManyMessagesAndChainsDigests) {
    const std::vector<uint8_t> key = {'J', 'e', 'f', 'e'};
    const kestrel::HmacSHA1 mac(key);
    const std::string a = "what do ya want for nothing?";
    const std::vector<uint8_t> message(a.begin(), a.end());
    EXPECT_EQ(SHA1::binb2hex(mac.mac(message)), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    EXPECT_EQ(SHA1::binb2hex(mac.mac(message)), "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    // The digest overload is the MAC of the digest's 20 bytes.
    const auto first = mac.mac(message);
    const std::u16string firstText = SHA1::binb2str(first);
    EXPECT_EQ(SHA1::binb2hex(mac.mac(first)), SHA1::hex_hmac_sha1(u"Jefe", firstText));
}

}  // namespace
