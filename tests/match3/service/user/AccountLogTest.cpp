// One account's life against the fake auth service, with every log line caught: no line
// holds the account's private key, a token text, a one-time key or a network credential.
#include <gtest/gtest.h>

#include "FakeUserModel.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/user/LoginResult.h"
#include "match3/service/user/UserState.h"
#include "net/HttpTestSupport.h"
#include "support/CredentialLogGuard.h"
#include "support/FakeAuthServer.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using kestrel::PromisePtr;
using kestrel::Value;
using testing_support::FakeAuthServer;

constexpr const char* Uid = "account-log-uid";
constexpr const char* Key = "KEY-SECRET-4711";
constexpr const char* VKCredential = "VK-CREDENTIAL-4711";

class AccountLogTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        fake = std::make_unique<FakeAuthServer>();
        model.auth.configure(AuthService::Settings::Fixed(
            fake->url(), {"fb-app", "vk-app", "ok-app", "my-app", "y8-app"}));
        fake->addAccount(Uid, Key);
        fake->addIdentity("login_vk", VKCredential, Uid);
        for (const char* text : {Key, VKCredential})
            secret(text);
    }
    void TearDown() override { fake.reset(); }

    Value run(const PromisePtr& promise) {
        auto outcome = watch(promise);
        EXPECT_TRUE(runUntil([&] { return outcome->settled; }));
        return outcome->value;
    }
    void secret(const std::string& text) {
        secrets.push_back(text);
        if (testing_support::CredentialLogGuard* guard =
                testing_support::CredentialLogGuard::Current())
            guard->registerSecret(text);
    }

    testing::FakeUserModel model;
    std::unique_ptr<FakeAuthServer> fake;
    std::vector<std::string> secrets;
};

TEST_F(AccountLogTest, NoLineOfAnAccountsLifeHoldsItsCredentials) {
    testing_support::LogCapture log;

    // Logins by key, by network identity and by token.
    auto login = run(model.auth.loginWithPKey(Uid, Key)).objectAs<LoginResult>();
    ASSERT_NE(login, nullptr);
    secret(login->token->getToken());
    auto user = UserState::FromLoginResult(model, *login);
    user->onRegistered();
    ASSERT_NE(run(model.auth.loginWithVKAuthKey(VKCredential)).objectAs<LoginResult>(), nullptr);
    ASSERT_NE(run(model.auth.loginWithToken(login->token->getToken())).objectAs<LoginResult>(),
              nullptr);

    // A one-time key, then a login with it.
    const Value tempkey = run(model.auth.generateTempkey(user->auth()));
    if (tempkey.isString()) {
        secret(tempkey.asString());
        run(model.auth.loginWithTempkey(tempkey.asString()));
    }

    // Every token refused: the holder fetches new ones, then gives up with a warning.
    fake->revokeTokens();
    fake->refuseToken("get_user_info", 3);
    run(model.auth.getUserInfo(user->auth()));
    if (const auto& held = user->auth().getToken())
        secret(held->getToken());

    // A new device account registers and gets its first token.
    auto device = UserState::CreateNewUser(model);
    secret(device->getPKey());
    const auto token = run(device->auth().queryToken()).objectAs<AuthToken>();
    if (token)
        secret(token->getToken());

    // A stored record whose token names another account.
    kestrel::Record record;
    user->saveToSharedObject(record);
    record.set("uid", "someone-else");
    auto stored = UserState::FromSharedObject(model, Value(record));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->auth().getToken(), nullptr);

    user->dispose();
    device->dispose();
    stored->dispose();

    EXPECT_FALSE(log.lines.empty());
    for (const auto& line : log.lines)
        for (const std::string& text : secrets)
            EXPECT_EQ(line.text.find(text), std::string::npos)
                << "a " << line.level << " line of \"" << line.sender << "\" (" << line.tmpl
                << ") holds a credential";
}

}  // namespace
}  // namespace match3
