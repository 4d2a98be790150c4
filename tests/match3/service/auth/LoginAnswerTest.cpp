/*
 * Checks that a login answer, given as parsed JSON, is read into a uid, a key, identities and a
 * token, or is refused with an error that tells which part is wrong. The token inside goes through
 * AuthToken's own parsing, whose message is carried on within the answer's. The caller's key only
 * fills in for an answer without one, and must not show up in a message.
 */
#include "match3/service/auth/LoginAnswer.h"

#include <gtest/gtest.h>

#include "error/Error.h"
#include "match3/service/auth/AuthToken.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"
#include "support/FakeAuthServer.h"

namespace match3 {
namespace {

using kestrel::Value;
using testing_support::FakeAuthServer;

// The token text the fake auth service would write for the uid.
std::string TokenOf(const std::string& uid) {
    // Only the first segment is decoded, so any text may stand in the signature's place.
    return FakeAuthServer::FirstSegment(uid, 1800003600) + ".sig";
}

// The answer {"user": {"uid": "u1", "providers": [...]}, "token": ..., } with the extra
// members, as JSON text.
Value Answer(const std::string& extra, const std::string& token = TokenOf("u1")) {
    // The literal stops inside the token's quotes, which are closed before `extra`. So `extra` has
    // to be empty or begin with a comma, as in `,"pkey":null`.
    return kestrel::JsonParser::parse(
        R"({"user":{"uid":"u1","providers":[{"type":"vk","vk_appid":"a","vk_uid":"v"}]},)"
        R"("token":")" +
        token + "\"" + extra + "}");
}

TEST(LoginAnswerTest, TheKeyComesFromTheAnswerOrTheCaller) {
    struct Case {
        const char* name;
        std::string extra;
        const char* callerKey;
        const char* key;
    };
    // A null or empty key counts as absent and gives way to the caller's. With none on either side
    // the login is still read, with an empty key.
    const Case cases[] = {
        {"answer's key", R"(,"pkey":"server-key")", "caller-key", "server-key"},
        {"no key in the answer", "", "caller-key", "caller-key"},
        {"a null key", R"(,"pkey":null)", "caller-key", "caller-key"},
        {"an empty key", R"(,"pkey":"")", "caller-key", "caller-key"},
        {"no key anywhere", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoginResult result = LoginAnswer::Read(Answer(c.extra), c.callerKey);
        EXPECT_EQ(result.uid, "u1");
        EXPECT_EQ(result.pkey, c.key);
        ASSERT_NE(result.token, nullptr);
        // The token has to carry the same key as the result, whichever side it came from.
        EXPECT_EQ(result.token->getPKey(), c.key);
        EXPECT_EQ(result.token->getUID(), "u1");
        EXPECT_EQ(result.token->getToken(), TokenOf("u1"));
        EXPECT_EQ(kestrel::DeterministicJSON::Stringify(result.info.write()),
                  R"({"providers":[{"type":"vk","vk_appid":"a","vk_uid":"v"}]})");
    }
}

TEST(LoginAnswerTest, MalformedAnswersNameTheKey) {
    struct Case {
        const char* answer;
        const char* message;
    };
    const std::string other = TokenOf("u2");
    // Both parts are well formed by themselves; only the two uids differ. The string needs a name
    // because the last case keeps just a pointer into it.
    const std::string mismatch = R"({"user":{"uid":"u1"},"token":")" + other + "\"}";
    // Some cases have two defects and so fix the order of the checks: a missing "user" is told
    // before the token "x" is parsed, and a "pkey" of 5 before the token "e30.sig", which has no
    // uid.
    const Case cases[] = {
        {"null", "it is null, not an object"},
        {"[1]", "it is Array, not an object"},
        {R"({"token":"x"})", "it has no object \"user\""},
        {R"({"user":"u1","token":"x"})", "it has no object \"user\""},
        {R"({"user":{},"token":"x"})", "its \"user\" has no text \"uid\""},
        {R"({"user":{"uid":""},"token":"x"})", "its \"user\" has no text \"uid\""},
        {R"({"user":{"uid":7},"token":"x"})", "its \"user\" has no text \"uid\""},
        {R"({"user":{"uid":"u1"}})", "it has no text \"token\""},
        {R"({"user":{"uid":"u1"},"token":17})", "it has no text \"token\""},
        {R"({"user":{"uid":"u1"},"token":"e30.sig","pkey":5})",
         "its \"pkey\" is Number, not a text"},
        {R"({"user":{"uid":"u1"},"token":"secret!.sig"})",
         "its \"token\": Malformed server token: its first segment is not Base64 text (a "
         "character outside the alphabet at offset 6)"},
        {R"({"user":{"uid":"u1"},"token":"e30.sig"})",
         "its \"token\": Malformed server token: its first segment has no text \"uid\""},
        {mismatch.c_str(), "its \"token\" names another account than its \"user\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        try {
            LoginAnswer::Read(kestrel::JsonParser::parse(c.answer), "caller-key");
            // Reached only if a malformed answer was accepted.
            ADD_FAILURE() << "read";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(e.message(), std::string("Malformed login answer: ") + c.message);
            // The caller's key is a credential, and messages may end up in a log.
            EXPECT_EQ(e.message().find("caller-key"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace match3
