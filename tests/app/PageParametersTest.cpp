/*
 * Checks which page parameter keys count as credentials and that the log line hides the values of
 * just those keys.
 */
#include "app/PageParameters.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(PageParameters, KeysThatCarryCredentialsAreRecognisedByTheirWords) {
    for (const char* key :
         {"auth_key", "session_key", "sid", "sig", "api_sig", "access_token", "sessionToken",
          "accesstoken", "apikey", "hash", "auth", "Password", "user-secret", "ticket", "cookie"})
        EXPECT_TRUE(PageParameters::CarriesCredential(key)) << key;
    // Some of these contain a credential word inside a longer one, as "sid" in resid and inside,
    // so a plain substring search would wrongly hide them.
    for (const char* key : {"lang", "resid", "assets_url", "embed", "inside", "keyboard",
                            "viewer_id", "side", "passage", "platform"})
        EXPECT_FALSE(PageParameters::CarriesCredential(key)) << key;
}

TEST(PageParameters, TheLogLineKeepsEveryKeyInOrderAndHidesOnlyCredentialValues) {
    EXPECT_EQ(PageParameters::LogText(
                  Record{{"resid", "12"}, {"auth_key", "s3cret"}, {"viewer_id", Value(7)}}),
              R"({"resid":"12","auth_key":"<hidden>","viewer_id":7})");
    EXPECT_EQ(PageParameters::LogText(Record{}), "{}");
}

}  // namespace
}  // namespace kestrel
