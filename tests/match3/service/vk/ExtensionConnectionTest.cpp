#include <gtest/gtest.h>

#include "SocialRig.h"
#include "ane/IOK.h"
#include "ane/IVK.h"
#include "match3/service/ok/OKAppInfo.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/ok/OKTessaroANE.h"
#include "match3/service/vk/VKAppInfo.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/vk/VKOwnProfile.h"
#include "match3/service/vk/VKTessaroANEInterface.h"
#include "serialize/JsonParser.h"

namespace match3::testing {
namespace {

using kestrel::ANEFuture;
using kestrel::ANEFuturePtr;
using kestrel::Record;
using kestrel::Value;

// A native request as "method name=value&...".
std::string requestText(const std::string& method, const kestrel::ANERequestParams& params) {
    std::string out = method;
    for (size_t i = 0; i < params.size(); ++i)
        out += (i == 0 ? " " : "&") + params[i].first + "=" + params[i].second;
    return out;
}

// The extension's VK context, scripted: every call is noted; each request's future is kept for
// the test to settle.
class ScriptedVK : public kestrel::IVK {
public:
    void set_logger(std::function<void(const std::string&)> fn) override { logger = fn; }
    ANEFuturePtr initialize(const std::string& appId) override {
        calls.push_back("initialize " + appId);
        return init;
    }
    ANEFuturePtr login(const std::string& permissions) override {
        calls.push_back("login " + permissions);
        return loginFuture;
    }
    std::optional<kestrel::VKAccessToken> get_token() override {
        calls.push_back("get_token");
        if (tokenFails)
            throw kestrel::Error("token store locked");
        return token;
    }
    void logout() override { calls.push_back("logout"); }
    ANEFuturePtr request(const std::string& method,
                         const kestrel::ANERequestParams& params) override {
        calls.push_back(requestText(method, params));
        auto f = std::make_shared<ANEFuture>();
        requests.push_back(f);
        return f;
    }

    std::function<void(const std::string&)> logger;
    ANEFuturePtr init = std::make_shared<ANEFuture>();
    ANEFuturePtr loginFuture = std::make_shared<ANEFuture>();
    std::optional<kestrel::VKAccessToken> token;
    bool tokenFails = false;
    std::vector<std::string> calls;
    std::vector<ANEFuturePtr> requests;
};

class ScriptedOK : public kestrel::IOK {
public:
    void set_logger(std::function<void(const std::string&)> fn) override { logger = fn; }
    ANEFuturePtr initialize(const std::string& appId, const std::string& key) override {
        calls.push_back("initialize " + appId + " " + key);
        return init;
    }
    ANEFuturePtr login(const std::string& permissions) override {
        calls.push_back("login " + permissions);
        return loginFuture;
    }
    ANEFuturePtr get_token() override {
        calls.push_back("get_token");
        return token;
    }
    void logout() override { calls.push_back("logout"); }
    ANEFuturePtr request(const std::string& method,
                         const kestrel::ANERequestParams& params) override {
        calls.push_back(requestText(method, params));
        auto f = std::make_shared<ANEFuture>();
        requests.push_back(f);
        return f;
    }

    std::function<void(const std::string&)> logger;
    ANEFuturePtr init = std::make_shared<ANEFuture>();
    ANEFuturePtr loginFuture = std::make_shared<ANEFuture>();
    ANEFuturePtr token = std::make_shared<ANEFuture>();
    std::vector<std::string> calls;
    std::vector<ANEFuturePtr> requests;
};

Value json(const std::string& text) {
    return kestrel::JsonParser::parse(text);
}

class ExtensionTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        VKAppInfo::Initialize(Record{{"app-id", kVKApp}});
        OKAppInfo::Initialize(Record{{"app-id", kOKApp}, {"public-key", "ABCDEFGHIJKLMNOPQ"}});
    }
    void TearDown() override {
        VKManager::ResetForTesting();
        OKManager::ResetForTesting();
        VKAppInfo::ResetForTesting();
        OKAppInfo::ResetForTesting();
        SocialTest::TearDown();
    }
    std::vector<std::string> texts(const std::string& sender) const {
        std::vector<std::string> out;
        for (const auto& l : linesOf(sender))
            out.push_back(l.text);
        return out;
    }
};

TEST_F(ExtensionTest, VKWithoutATokenHasNoProfileAndLogsWhy) {
    ScriptedVK vk;
    VKTessaroANEInterface connection(vk);
    vk.init->resolve(false, Value("no sdk"));
    drain();
    vk.logger("native line");
    EXPECT_EQ(describe(*settle(connection.query_profile())), "rejected: no access token");
    vk.tokenFails = true;
    EXPECT_EQ(describe(*settle(connection.query_profile())), "rejected: no access token");
    const std::vector<std::string> expected = {
        "VK ANE: vk initialized before",        "VK ANE: vk initialized after",
        "VK ANE: initialization error: no sdk", "VK ANE: native line",
        "VK ANE: query profile no token",       "Error get token: token store locked",
        "VK ANE: query profile no token",
    };
    EXPECT_EQ(texts("vk"), expected);
    EXPECT_EQ(vk.calls.front(), std::string("initialize ") + kVKApp);
}

TEST_F(ExtensionTest, VKProfileAndFriendsComeFromTheApiMethods) {
    ScriptedVK vk;
    auto connection = std::make_shared<VKTessaroANEInterface>(vk);
    vk.init->resolve(true, Value(true));
    vk.token = kestrel::VKAccessToken{kVKUser, kVKAccess};
    const auto login = watch(connection->login());
    drain();
    vk.loginFuture->resolve(true, Value(true));
    drain();
    ASSERT_EQ(vk.requests.size(), 1u);
    vk.requests[0]->resolve(true, json(std::string("{\"response\":[{\"id\":") + kVKUser +
                                 ",\"first_name\":\"Ilya\",\"photo_200\":\"https://p/200\"}]}"));
    drain();
    ASSERT_TRUE(login->success) << messageOf(login->value);
    const auto profile = login->value.objectAs<VKOwnProfile>();
    EXPECT_EQ(profile->user_id, kVKUser);
    EXPECT_EQ(profile->app_id, kVKApp);
    EXPECT_EQ(profile->name, "Ilya");
    EXPECT_EQ(profile->photo, "https://p/200");
    EXPECT_EQ(profile->auth_token, SocialGolden()["vk android"]);
    EXPECT_TRUE(profile->isGranted("user_friends"));

    const auto friends = watch(connection->query_friends());
    drain();
    vk.requests[1]->resolve(true, json("{\"response\":[11,\"12\",13.5]}"));
    drain();
    EXPECT_EQ(describe(*friends), "[\"11\",\"12\",\"13.5\"]");
    EXPECT_EQ(vk.calls, (std::vector<std::string>{
                            std::string("initialize ") + kVKApp, "login user_friends", "get_token",
                            "users.get fields=photo_200", "friends.getAppUsers"}));
    EXPECT_EQ(linesOf("vk")[3].text, "Got login info");
    EXPECT_EQ(describe(*settle(connection->invite_friends({}))), "rejected: not implemented");
    EXPECT_EQ(describe(*settle(connection->request_permission("wall"))), "true");

    // The manager's login keeps its profile; a permission request for anything but
    // user_friends is false after a fresh profile query.
    VKManager::InitializeInstance(connection);
    VKManager& manager = *VKManager::Instance();
    vk.requests.back()->resolve(true, json("{\"response\":[{\"id\":1}]}"));
    drain();
    const auto managerLogin = watch(manager.login());
    drain();
    vk.requests.back()->resolve(true, json("{\"response\":[{\"id\":2}]}"));
    drain();
    ASSERT_TRUE(managerLogin->success) << messageOf(managerLogin->value);
    EXPECT_EQ(manager.getCurrentProfile(), managerLogin->value.objectAs<VKOwnProfile>());
    EXPECT_EQ(manager.getCurrentProfile()->user_id, "2");
    const auto wall = watch(manager.requestPermission("wall"));
    drain();
    vk.requests.back()->resolve(true, json("{\"response\":[{\"id\":1}]}"));
    drain();
    EXPECT_EQ(describe(*wall), "false");
    EXPECT_EQ(describe(*settle(manager.requestPermission("user_friends"))), "true");

    const auto bad = watch(connection->query_friends());
    drain();
    vk.requests.back()->resolve(true, json("{\"error\":5}"));
    drain();
    EXPECT_EQ(describe(*bad), "rejected: friends.getAppUsers: \"response\" is missing");
}

TEST_F(ExtensionTest, OKTokenDataArrivesAfterInitialisation) {
    ScriptedOK ok;
    auto connection = std::make_shared<OKTessaroANE>(ok);
    OKManager::InitializeInstance(connection);
    drain();
    // The start-up query comes before any token: the manager gets null.
    EXPECT_EQ(OKManager::Instance()->getCurrentProfile(), nullptr);
    EXPECT_EQ(linesOf("ok").back().text, "Profile updated: null");
    ok.init->resolve(true, Value(true));
    drain();
    ok.token->resolve(true, json(std::string("{\"access_token\":\"") + kOKAccess +
                           "\",\"session_secret_key\":\"" + kOKSecret + "\"}"));
    drain();
    ASSERT_TRUE(connection->hasToken());
    const auto profile = watch(OKManager::Instance()->queryProfile());
    drain();
    ASSERT_EQ(ok.requests.size(), 1u);
    ok.requests[0]->resolve(true, json(std::string("{\"uid\":\"") + kOKUser +
                                 "\",\"first_name\":\"Olga\",\"pic_3\":\"https://p/3\"}"));
    drain();
    const auto p = profile->value.objectAs<OKOwnProfile>();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->auth_token, SocialGolden()["ok extension"]);
    EXPECT_EQ(p->name, "Olga");
    EXPECT_EQ(p->photo, "https://p/3");
    EXPECT_EQ(ok.calls,
              (std::vector<std::string>{std::string("initialize ") + kOKApp + " ABCDEFGHIJKLMNOPQ",
                                        "get_token", "users.getCurrentUser"}));
    // Null token data clears the token.
    connection->applyTokenData(Value(nullptr));
    EXPECT_EQ(describe(*settle(connection->query_profile())), "rejected: no access token");
    EXPECT_EQ(texts("ok"),
              (std::vector<std::string>{"Profile updated: null", "OK ANE: initialized!",
                                        "OK ANE: got my profile! {\"uid\":\"5550001\","
                                        "\"first_name\":\"Olga\",\"pic_3\":\"https://p/3\"}"}));
}

TEST_F(ExtensionTest, OKLoginAndFriendsSplitAtCommas) {
    ScriptedOK ok;
    OKTessaroANE connection(ok);
    ok.init->resolve(false, Value("no sdk"));
    drain();
    const auto login = watch(connection.login());
    drain();
    ok.loginFuture->resolve(true, json(std::string("{\"access_token\":\"") + kOKAccess +
                                 "\",\"session_secret_key\":\"" + kOKSecret + "\"}"));
    drain();
    ok.requests[0]->resolve(true, json(std::string("{\"uid\":") + kOKUser + "}"));
    drain();
    ASSERT_TRUE(login->success) << messageOf(login->value);
    EXPECT_EQ(login->value.objectAs<OKOwnProfile>()->auth_token, SocialGolden()["ok extension"]);

    const auto friends = watch(connection.query_friends());
    drain();
    ok.requests[1]->resolve(true, json("{\"a\":\"1,2,3\",\"b\":\"4\",\"c\":5}"));
    drain();
    EXPECT_EQ(describe(*friends), "[\"1\",\"2\",\"3\",\"4\",\"5\"]");
    const std::vector<std::string> expected = {
        "OK ANE: initialization error: no sdk",
        "Got login info",
        "OK ANE: got my profile! {\"uid\":5550001}",
        "OK ANE: got ok friends: {\"a\":\"1,2,3\",\"b\":\"4\",\"c\":5}",
    };
    EXPECT_EQ(texts("ok"), expected);
    EXPECT_EQ(ok.calls[1], "login ");
    EXPECT_EQ(describe(*settle(connection.invite_friends({}))), "rejected: not implemented");
    EXPECT_TRUE(connection.logout());
    EXPECT_EQ(ok.calls.back(), "logout");
}

}  // namespace
}  // namespace match3::testing
