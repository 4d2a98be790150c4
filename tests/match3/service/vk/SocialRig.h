#pragma once
// Test rig for the VK and OK connections: the page (FakePage under the page bridge) whose
// asynchronous answers are given after the call returns, the game server's purchase and
// social services on a fake game server, a game model whose current account the test sets,
// a Lua state whose purchase callbacks count their calls, and the log with the fake time of
// each line. The fixtures' login material is registered with the credential guard, which
// checks every log line of the program.

#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../inapp/FakeIapServer.h"
#include "../user/FakeUserModel.h"
#include "data/JsonText.h"
#include "lua/LuaContext.h"
#include "match3/service/inapp/InappService.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/push/PushSettings.h"
#include "match3/service/user/UserState.h"
#include "net/HttpTestSupport.h"
#include "support/CredentialLogGuard.h"
#include "support/FakePage.h"

namespace match3::testing {

// The fixtures of tests/tools/social_auth_golden.py.
constexpr const char* kVKApp = "5123456";
constexpr const char* kVKUser = "777001";
constexpr const char* kVKAuthKey = "vkfixtureauthkey3f2a9c";
constexpr const char* kVKAccess = "vkfixtureaccess0Q9";
constexpr const char* kOKApp = "512000123456";
constexpr const char* kOKUser = "5550001";
constexpr const char* kOKSession = "okfixturesession77";
constexpr const char* kOKSignature = "okfixturesig4e1b";
constexpr const char* kOKSecret = "okfixturesecret19";
constexpr const char* kOKAccess = "okfixtureaccess55";
constexpr const char* kHashKey = "fixture-social-hash-key: not a secret of any build 0123456";

// "name: value" lines of the golden file.
inline std::map<std::string, std::string> SocialGolden() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/social/auth_golden.txt");
    std::map<std::string, std::string> out;
    std::string line;
    while (std::getline(in, line)) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos)
            out[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return out;
}

// The model with a current account the test chooses.
class AccountModel : public FakeUserModel {
public:
    UserState* currentUser() override { return current.get(); }
    // An account with the given linked providers.
    void setAccount(std::vector<std::shared_ptr<const UserProvider>> providers) {
        current = std::make_shared<UserState>(*this, "0123456789abcdef0123456789abcdef01234567");
        for (auto& p : providers)
            current->info.withProvider(std::move(p));
    }
    std::shared_ptr<UserState> current;
};

// A log line with the fake time it was logged at.
struct TimedLine {
    int64_t ms;
    std::string level;
    std::string sender;
    std::string text;
};

class SocialTest : public http_testing::HttpTest, public kestrel::ILogHandler {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        if (IsSkipped())
            return;
        server.reset();
        if (auto* guard = testing_support::CredentialLogGuard::Current())
            for (const char* secret :
                 {kVKAuthKey, kVKAccess, kOKSession, kOKSignature, kOKSecret, kOKAccess, kHashKey})
                guard->registerSecret(secret);
        kestrel::Log.addHandler(this);
        iap = std::make_unique<FakeIapServer>();
        social = std::make_unique<FakeIapServer>("/api/save");
        purchases.configure(InappService::Settings{iap->url()});
        lua = std::make_shared<kestrel::LuaContext>("test");
        lua->loadString(
            "purchaseNotices = {vk = 0, ok = 0}\n"
            "function OnVKUpdatePurchases() purchaseNotices.vk = purchaseNotices.vk + 1 end\n"
            "function OnOKUpdatePurchases() purchaseNotices.ok = purchaseNotices.ok + 1 end\n");
        lua->call(0, 0);
        model.luaState = lua.get();
    }
    void TearDown() override {
        kestrel::Log.removeHandler(this);
        model.current.reset();
        // No line of these tests carries the fixtures' login material or the hash key.
        for (const auto& line : timed)
            for (const char* secret :
                 {kVKAuthKey, kVKAccess, kOKSession, kOKSignature, kOKSecret, kOKAccess, kHashKey})
                EXPECT_EQ(line.text.find(secret), std::string::npos)
                    << line.sender << " logged a fixture secret";
    }

    bool willAccept(const kestrel::LogLevel&) override { return true; }
    void log(const kestrel::LogLevel& level, std::string_view sender, std::string_view tmpl,
             const kestrel::Value& data) override {
        timed.push_back({host.clock().nowMs(), level.name(), std::string(sender),
                         kestrel::DebugFormat::FormatMessage(tmpl, data)});
    }
    std::vector<TimedLine> linesOf(const std::string& sender) const {
        std::vector<TimedLine> out;
        for (const auto& l : timed)
            if (l.sender == sender)
                out.push_back(l);
        return out;
    }

    // The page function answers the JSON asynchronously, once the call has returned; each
    // call takes the next scripted answer, the last one repeating. A failure answers with
    // the JSON as the reason.
    void pageAnswers(const std::string& name, std::vector<std::string> answers,
                     bool success = true) {
        auto queue = std::make_shared<std::deque<std::string>>(answers.begin(), answers.end());
        page.script(name, [this, queue, success](testing_support::FakePage& p, const std::string&) {
            const int id = p.allocate();
            std::string json = queue->front();
            if (queue->size() > 1)
                queue->pop_front();
            replies_.push_back({id, success, json});
            return std::string("\"promise\"");
        });
    }
    // The function never answers.
    void pageSilent(const std::string& name) { page.answerLater(name); }
    void flushPage() {
        while (!replies_.empty()) {
            const Reply r = replies_.front();
            replies_.pop_front();
            page.settle(r.id, r.success, r.json);
        }
    }
    size_t pageCalls(const std::string& name) const { return page.argsOf(name).size(); }

    std::shared_ptr<promise_testing::Outcome> settle(const kestrel::PromisePtr& promise) {
        auto outcome = watch(promise);
        runUntil([&] {
            flushPage();
            return outcome->settled;
        });
        return outcome;
    }
    // Frames until the page's answers and every promise due have run, without fake time.
    void drain() {
        for (int i = 0; i < 5; ++i) {
            flushPage();
            frame(0);
        }
    }
    int notices(const char* network) {
        lua->loadString(std::string("return purchaseNotices.") + network);
        lua->call(0, 1);
        const int n = static_cast<int>(lua->toNumber(-1));
        lua->pop();
        return n;
    }
    // The push settings the connection's install_notifications sent: the single call of the
    // network's push service with the connection's material and both flags.
    template <class Call>
    void expectPushSettings(Call call, PushSettingsService& service, const char* api,
                            const char* tokenKey, const std::string& material) {
        iap->game.service("/api/push");
        service.configure(iap->game.url("/api/push"));
        const auto done = settle(call());
        service.configure("");
        EXPECT_TRUE(done->success) << describe(*done);
        const testing_support::FakeGameServer::Batch* push = nullptr;
        const auto batches = iap->game.batches();
        for (const auto& b : batches)
            if (b.path == "/api/push")
                push = &b;
        ASSERT_TRUE(push);
        EXPECT_EQ(push->api, api);
        const kestrel::Record& args = *push->requests.at(0).find("args")->asRecord();
        EXPECT_EQ(args.find(tokenKey)->asString(), material);
        EXPECT_EQ(args.find("others")->asBool(), false);
        EXPECT_EQ(args.find("game_completed")->asBool(), true);
    }
    static std::string describe(const promise_testing::Outcome& o) {
        if (!o.settled)
            return "pending";
        if (!o.success)
            return "rejected: " + messageOf(o.value);
        return kestrel::JsonText::compact(o.value);
    }

    testing_support::FakePage page;
    JSApi api{page};
    std::unique_ptr<FakeIapServer> iap;
    std::unique_ptr<FakeIapServer> social;
    InappService purchases{InappService::Settings{}};
    std::shared_ptr<kestrel::LuaContext> lua;
    AccountModel model;
    std::vector<TimedLine> timed;

private:
    struct Reply {
        int id;
        bool success;
        std::string json;
    };
    std::deque<Reply> replies_;
};

}  // namespace match3::testing
