/*
 * Checks how a server token's text becomes an AuthToken: the claims come from the Base64 segment
 * before the first dot, and malformed text raises a kestrel::Error whose message must not echo it.
 * The rest pins the token's later life: a single invalidation event, the time from which a reissue
 * is wanted, and the comparison with an account. The time check swaps the process-wide wall clock
 * for a settable one and has to put the previous clock back before its own goes out of scope.
 */
#include "match3/service/auth/AuthToken.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "error/Error.h"
#include "platform/WallClock.h"

namespace match3 {
namespace {

// Stands still until a test assigns ms, so a boundary can be hit to the millisecond.
class SetWallClock : public kestrel::platform::IWallClock {
public:
    int64_t epochMs() override { return ms; }
    int64_t ms = 0;
};

// The claims {"uid":"u1","expires_at":2000000000} encoded by hand in both alphabets.
constexpr const char* kStandard = "eyJ1aWQiOiJ1MSIsImV4cGlyZXNfYXQiOjIwMDAwMDAwMDB9";
// {"uid":"?ü>","expires_at":1} holds "+" and "/" in the standard alphabet.
constexpr const char* kSymbolsStandard = "eyJ1aWQiOiI/w7w+IiwiZXhwaXJlc19hdCI6MX0=";
// The same text with "-" for "+", "_" for "/" and the closing "=" left off: 39 characters, three
// over a multiple of four, so the parser has to supply the padding itself.
constexpr const char* kSymbolsUrlSafe = "eyJ1aWQiOiI_w7w-IiwiZXhwaXJlc19hdCI6MX0";

TEST(AuthTokenTest, ParseReadsTheFirstSegmentInEitherAlphabetWithOrWithoutPadding) {
    struct Case {
        std::string text;
        std::string uid;
        double expiresAt;
    };
    // What follows the first dot ranges from a signature to nothing, two more segments and a bare
    // dot, and none of it may change the claims.
    const std::vector<Case> cases = {
        {std::string(kStandard) + ".c2lnbmF0dXJl", "u1", 2000000000},
        {kStandard, "u1", 2000000000},
        {std::string(kSymbolsStandard) + ".x.y", "?\xc3\xbc>", 1},
        {std::string(kSymbolsUrlSafe) + ".x", "?\xc3\xbc>", 1},
        {std::string(kSymbolsUrlSafe) + "=.", "?\xc3\xbc>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto token = AuthToken::Parse(c.text, "key");
        // The text is kept as it came, padding and signature included, not encoded anew from the
        // claims.
        EXPECT_EQ(token->getToken(), c.text);
        EXPECT_EQ(token->serialize(), c.text);
        EXPECT_EQ(token->getUID(), c.uid);
        EXPECT_EQ(token->getPKey(), "key");
        EXPECT_EQ(token->getExpiresAt(), c.expiresAt);
        // 2000000000 gives 1999999400, and 1 gives -599: the result is not held at zero.
        EXPECT_EQ(token->getLocalExpiresAt(), c.expiresAt - 600);
        // An expires_at of 1 is long past, yet the token counts as valid: expiry plays no part in
        // isValid.
        EXPECT_TRUE(token->isValid());
    }
}

TEST(AuthTokenTest, MalformedTokensFailNamingTheSegmentWithoutQuotingIt) {
    struct Case {
        std::string text;
        std::string message;
    };
    // Offsets count from zero within the segment, so the star in "secret*part" is at 6. "secre"
    // leaves one character after a group of four, too few bits for a byte.
    const std::string prefix = "Malformed server token: its first segment ";
    // "secretjson" and "notjson!" decoded are not JSON; "WzFd" is [1]; "e30" is {}.
    const std::vector<Case> cases = {
        {"", prefix + "is empty"},
        {".sig", prefix + "is empty"},
        {"secret*part.sig", prefix + "is not Base64 text (a character outside the alphabet "
                                     "at offset 6)"},
        {"sec ret", prefix + "is not Base64 text (a character outside the alphabet at offset 3)"},
        {"secre", prefix + "is not Base64 text (its length does not fit)"},
        {"secr===", prefix + "is not Base64 text (too much padding)"},
        {"se=cret", prefix + "is not Base64 text (a character outside the alphabet at offset 2)"},
        {"secretjson", prefix + "is not UTF-8 JSON text"},
        {"_w", prefix + "is not UTF-8 JSON text"},
        {"WzFd.sig", prefix + "holds JSON Array, not an object"},
        {"e30", prefix + "has no text \"uid\""},
        // {"uid":"","expires_at":1}
        {"eyJ1aWQiOiIiLCJleHBpcmVzX2F0IjoxfQ", prefix + "has no text \"uid\""},
        // {"uid":"u1"}
        {"eyJ1aWQiOiJ1MSJ9", prefix + "has no number \"expires_at\""},
        // {"uid":"u1","expires_at":"1"}
        {"eyJ1aWQiOiJ1MSIsImV4cGlyZXNfYXQiOiIxIn0", prefix + "has no number \"expires_at\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            AuthToken::Parse(c.text, "key");
            // Without this a text that Parse wrongly accepts would pass unnoticed.
            ADD_FAILURE() << "parsed";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(e.message(), c.message);
            // Skips "", "_w" and "e30", which are too short to tell a quotation from a chance
            // match.
            if (c.text.size() > 3) {
                EXPECT_EQ(e.message().find(c.text.substr(0, 4)), std::string::npos);
            }
        }
    }
}

TEST(AuthTokenTest, InvalidationTellsTheLatestListenerOnceAndIsFinal) {
    const auto token = AuthToken::Parse(kStandard, "");
    std::vector<std::string> heard;
    token->listen([&](const AuthToken::Ptr&, const std::string&) { heard.push_back("first"); });
    // This listener replaces the one before, so "first" must not turn up in heard.
    token->listen([&](const AuthToken::Ptr& t, const std::string& event) {
        EXPECT_EQ(t, token);
        heard.push_back(event);
    });
    token->invalidateToken();
    // The second call finds the token already invalid and must send no second event.
    token->invalidateToken();
    EXPECT_FALSE(token->isValid());
    EXPECT_EQ(heard, std::vector<std::string>{"invalidated"});
}

TEST(AuthTokenTest, ALocalTokenHasNoTextAndIsInvalidFromTheStart) {
    const auto token = AuthToken::CreateLocal("u9", "k9");
    EXPECT_EQ(token->getUID(), "u9");
    EXPECT_EQ(token->getPKey(), "k9");
    EXPECT_EQ(token->serialize(), "");
    EXPECT_FALSE(token->isValid());
}

TEST(AuthTokenTest, ReissueIsWantedFromSixHundredSecondsBeforeExpiryAndExpiryKeepsItValid) {
    SetWallClock wall;
    auto* previous = kestrel::platform::WallClock::install(&wall);
    const auto token = AuthToken::Parse(kStandard, "");
    struct Case {
        int64_t ms;
        bool reissue;
    };
    // Expiry at 2000000000 s less 600 s is 1999999400000 ms: one millisecond earlier no reissue is
    // wanted, at that instant it is, and it stays wanted long after expiry.
    for (const Case& c : {Case{1999999399999, false}, Case{1999999400000, true},
                          Case{2000000000000, true}, Case{2100000000000, true}}) {
        SCOPED_TRACE(c.ms);
        wall.ms = c.ms;
        EXPECT_EQ(token->shouldReissue(), c.reissue);
        EXPECT_TRUE(token->isValid());
    }
    // The installed clock is a local of this test, so the pointer to it must not outlast the body.
    kestrel::platform::WallClock::install(previous);
}

TEST(AuthTokenTest, NamesOnlyTheAccountOfItsClaims) {
    const auto token = AuthToken::Parse(kStandard, "");
    EXPECT_TRUE(token->namesAccount("u1"));
    EXPECT_FALSE(token->namesAccount("u2"));
    // An empty uid matches no account here; it is not a wildcard.
    EXPECT_FALSE(token->namesAccount(""));
}

}  // namespace
}  // namespace match3
