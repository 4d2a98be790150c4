#include "crypto/PBKDF2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crypto/SHA1.h"
#include "error/Error.h"

using kestrel::PBKDF2;

namespace {

struct DeriveCase {
    const char* name;
    std::u16string password;
    std::u16string salt;
    int64_t iterations;
    int64_t length;
    const char* hex;
};

// Golden keys from tests/tools/hmac_golden.py (hashlib.pbkdf2_hmac): RFC 6070 without its
// 16777216-iteration case, the coupon check's 300 iterations and 32 bytes, cuts of the last
// block, and a password past the block size (hashed first).
std::vector<DeriveCase> cases() {
    return {
        {"rfc6070 1", u"password", u"salt", 1, 20, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
        {"rfc6070 2", u"password", u"salt", 2, 20, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
        {"rfc6070 3", u"password", u"salt", 4096, 20, "4b007901b765489abead49d926f721d065a429c1"},
        {"rfc6070 5", u"passwordPASSWORDpassword", u"saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
         25, "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {"rfc6070 6", std::u16string(u"pass\0word", 9), std::u16string(u"sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
        {"coupon", u"GEM-2026", u"gemvale", 300, 32,
         "b84afcb8832e097f160822376043bb4b029777ea63533faa7628773d165414fa"},
        {"length 21", u"p", u"s", 3, 21, "00e3ddfd56f6f49cb033b83dac806797574f871679"},
        {"length 40", u"p", u"s", 3, 40,
         "00e3ddfd56f6f49cb033b83dac806797574f871679c3593c0fa49dc240a7474882ac74728546391e"},
        {"length 1", u"p", u"s", 3, 1, "00"},
        {"length 0", u"p", u"s", 3, 0, ""},
        {"password 65", std::u16string(65, u'q'), u"s", 2, 20,
         "d1aa342b54ddccdc144cf870693efff157156b31"},
        {"code 369 reads as q", std::u16string(65, u'\u0171'), u"s", 2, 20,
         "d1aa342b54ddccdc144cf870693efff157156b31"},
    };
}

TEST(PBKDF2Test, DerivedKeysMatchTheGoldens) {
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::string key = PBKDF2(c.password, c.salt, c.iterations, c.length).deriveKey();
        EXPECT_EQ(key, c.hex);
        EXPECT_EQ(key.size(), size_t(c.length * 2));
    }
}

TEST(PBKDF2Test, OneIterationIsTheMacOfSaltAndBlockNumber) {
    const std::u16string saltAndOne(u"salt\0\0\0\1", 8);
    EXPECT_EQ(PBKDF2(u"password", u"salt", 1, 20).deriveKey(),
              kestrel::SHA1::hex_hmac_sha1(u"password", saltAndOne));
}

TEST(PBKDF2Test, CouponDerivationCostsTwoCompressionsPerIterationAndBlock) {
    const uint64_t before = kestrel::SHA1::CompressionCount();
    PBKDF2(u"GEM-2026", u"gemvale", 300, 32).deriveKey();
    EXPECT_EQ(kestrel::SHA1::CompressionCount() - before, 1202u);
}

TEST(PBKDF2Test, RefusesIterationsAndLengthsOutOfRange) {
    struct Bad {
        int64_t iterations;
        int64_t length;
        const char* message;
    };
    const std::vector<Bad> bad = {
        {0, 20, "PBKDF2 iterations must be from 1 to 4294967295, not 0"},
        {-3, 20, "PBKDF2 iterations must be from 1 to 4294967295, not -3"},
        {int64_t(1) << 32, 20, "PBKDF2 iterations must be from 1 to 4294967295, not 4294967296"},
        {1, -1, "PBKDF2 length must be from 0 to 85899345900 bytes, not -1"},
        {1, 85899345901, "PBKDF2 length must be from 0 to 85899345900 bytes, not 85899345901"},
    };
    for (const auto& b : bad) {
        try {
            PBKDF2(u"p", u"s", b.iterations, b.length);
            ADD_FAILURE() << "accepted " << b.message;
        } catch (const kestrel::RangeError& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

}  // namespace
