// Every line logged by this test program passes the credential guard.
#include "support/CredentialLogGuard.h"

namespace testing_support {
namespace {

// Registered by a static initializer, so the environment is in place before main runs the first
// test. The test framework owns and deletes the object, so nothing here may free it.
CredentialLogGuard* const guard =
    static_cast<CredentialLogGuard*>(::testing::AddGlobalTestEnvironment(new CredentialLogGuard));

TEST(CredentialLogGuardTest, FindsEachKindOfCredentialAndPassesOrdinaryLines) {
    guard->registerSecret("vk-credential-7");
    struct Case {
        const char* text;
        const char* kind;
    };
    // A null kind marks a line that must pass. Length separates the hex cases: the uid and the
    // save hash have 40 digits and pass, the key has 64 and is caught. A token field counts only
    // with a text in it, so null passes.
    const Case cases[] = {
        {"Set user to uid=4c6a606a90bd84c0402ee2a81783d6e844f28548", nullptr},
        {"save hash 0123456789abcdef0123456789abcdef01234567 stored", nullptr},
        {"key 000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "private key"},
        {"sent eyJ1aWQiOiJ1MSIsImV4cGlyZXNfYXQiOjIwMDAwMDAwMDB9.sig", "token text"},
        {R"(args {"uid":"u1","pkey":"k"})", "credential field"},
        {R"(record {"token": "t"})", "credential field"},
        {R"({"token":null,"uid":"u1"})", nullptr},
        {"login with vk-credential-7 failed", "fixture secret"},
        {"Token invalidated by remote service", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<std::string> kind = guard->leakIn(c.text);
        EXPECT_EQ(kind.value_or("none"), c.kind ? c.kind : "none");
    }
}

}  // namespace
}  // namespace testing_support
