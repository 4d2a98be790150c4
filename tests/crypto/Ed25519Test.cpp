#include "crypto/Ed25519.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "error/Error.h"
#include "support/Ed25519Signer.h"

using kestrel::Ed25519;

namespace {

std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The first three test vectors of RFC 8032, section 7.1 (public key, message, signature).
struct Vector {
    const char* publicKey;
    const char* message;
    const char* signature;
};
const Vector Vectors[] = {
    {"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701c"
     "f9b46bd25bf5f0595bbe24655141438e7a100b"},
    {"3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0"
     "f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
    {"fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f76098"
     "4dc6594a7c15e9716ed28dc027beceea1ec40a"},
};

}  // namespace

TEST(Ed25519Test, PublishedVectorsVerifyAndAnyChangedByteFails) {
    for (const Vector& v : Vectors) {
        const std::vector<uint8_t> key = FromHex(v.publicKey);
        const std::vector<uint8_t> message = FromHex(v.message);
        const std::vector<uint8_t> signature = FromHex(v.signature);
        EXPECT_TRUE(Ed25519::verify(message, signature, key)) << v.message;

        std::vector<uint8_t> longer = message;
        longer.push_back(0);
        EXPECT_FALSE(Ed25519::verify(longer, signature, key)) << v.message;
        for (size_t at : {size_t{0}, size_t{31}, size_t{32}, size_t{63}}) {
            std::vector<uint8_t> bad = signature;
            bad[at] ^= 1;
            EXPECT_FALSE(Ed25519::verify(message, bad, key)) << v.message << " byte " << at;
        }
        std::vector<uint8_t> otherKey = key;
        otherKey[5] ^= 0x10;
        EXPECT_FALSE(Ed25519::verify(message, signature, otherKey)) << v.message;
    }
}

TEST(Ed25519Test, TheFixtureSignerMakesSignaturesThatVerify) {
    const testsupport::Ed25519Signer signer(7);
    const std::string text = "print('hotfix')";
    const auto signature = signer.sign(text);
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    EXPECT_TRUE(Ed25519::verify(bytes, signature, signer.publicKey));
    EXPECT_FALSE(Ed25519::verify(bytes, signature, testsupport::Ed25519Signer(8).publicKey));
}

TEST(Ed25519Test, KeysAndSignaturesOfAnotherLengthAreRefusedByName) {
    const std::vector<uint8_t> key(32, 1);
    const std::vector<uint8_t> signature(64, 1);
    const std::vector<uint8_t> message;
    struct Case {
        std::vector<uint8_t> key;
        std::vector<uint8_t> signature;
        const char* error;
    };
    const Case cases[] = {
        {std::vector<uint8_t>(31, 1), signature, "an Ed25519 public key has 32 bytes, not 31"},
        {std::vector<uint8_t>(), signature, "an Ed25519 public key has 32 bytes, not 0"},
        {key, std::vector<uint8_t>(65, 1), "an Ed25519 signature has 64 bytes, not 65"},
    };
    for (const Case& c : cases) {
        try {
            Ed25519::verify(message, c.signature, c.key);
            ADD_FAILURE() << c.error;
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}
