// No log line of the Facebook, Google and login popup code carries the fixtures' credentials:
// the flows that log (the extension's messages, logins that go through or fail, the friends
// lines, the iOS permission lines, page answers that break the protocol) run here with their
// tokens in the answers, and every line is scanned.

#include <gtest/gtest.h>

#include "FacebookTestSupport.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostTarget.h"
#include "match3/service/facebook/FacebookFriendsProvider.h"
#include "match3/service/facebook/FacebookJSInterface.h"
#include "match3/service/google/GoogleManager.h"
#include "match3/service/weblogin/WebLoginPopup.h"

namespace match3 {
namespace {

using facebook_testing::kAppId;
using facebook_testing::kFbToken;
using facebook_testing::kGoogleToken;

class FacebookLogTest : public facebook_testing::FacebookTest {
protected:
    // Every line logged so far that holds a credential, as "<sender>: <template>".
    std::vector<std::string> leaks() const {
        testing_support::CredentialLogGuard local;
        local.registerSecret(kFbToken);
        local.registerSecret(kGoogleToken);
        std::vector<std::string> out;
        for (const auto& line : log.lines)
            if (local.leakIn(line.text) || line.text.find(kFbToken) != std::string::npos ||
                line.text.find(kGoogleToken) != std::string::npos)
                out.push_back(line.sender + ": " + line.tmpl);
        return out;
    }
};

TEST_F(FacebookLogTest, PageFlowsLogNoCredential) {
    Settings();
    FacebookManager::InitializeInstance(std::make_shared<FacebookJSInterface>(api));
    const std::string profile =
        std::string("{\"uid\":\"42\",\"access_token\":\"") + kFbToken +
        "\",\"name\":\"Ann\",\"permissions\":{\"user_friends\":\"granted\"}}";
    // Answered at once instead of through the protocol: refused, and only its kind travels on.
    page.answer("fb_login", profile);
    auto refused = run(FacebookManager::Instance()->login());
    EXPECT_FALSE(refused->success);
    EXPECT_EQ(messageOf(refused->value),
              "fb_login failed; the page's reason, a record, is not passed on");
    page.answer("fb_query_auth", profile);
    run(FacebookManager::Instance()->queryProfile());

    answerAsync("fb_login", profile);
    ASSERT_TRUE(profileOf(*run(FacebookManager::Instance()->login())));
    const UserState* current = account("42", kAppId);
    FacebookFriendsProvider provider([&] { return current; }, model.auth);
    answerAsync("fb_query_friends", "[\"7\",\"8\"]");
    run(provider.query_friend_uids());

    HostSession::Instance().target = &HostTarget::Web;
    HostSession::Instance().embedder = &HostEmbed::External;
    const std::string google = std::string("{\"provider\":\"google\",\"authToken\":\"") +
                               kGoogleToken + "\",\"userID\":\"g\"}";
    page.answer("google_login", google);
    run(GoogleManager::Instance().loginViaProxyPopup(api));
    answerAsync("showLoginPopup", google);
    run(WebLoginPopup::Show(api));
    page.answer("showLoginPopup", google);
    run(WebLoginPopup::Show(api));

    EXPECT_FALSE(log.lines.empty());
    EXPECT_EQ(leaks(), std::vector<std::string>{});
}

}  // namespace
}  // namespace match3
