#pragma once
// Test helpers of the Facebook, Google and login popup tests: a promise fixture with a page
// bridge over a scripted page, the process-wide Facebook settings and manager reset around
// each test, accounts with linked identities, and the fixtures' credentials, which the
// program's credential guard refuses in every log line.

#include <memory>
#include <string>
#include <vector>

#include "../user/FakeUserModel.h"
#include "match3/service/HostSession.h"
#include "match3/service/facebook/FacebookAppInfo.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/user/UserProviderFacebook.h"
#include "match3/service/user/UserState.h"
#include "promise/PromiseTestFixture.h"
#include "support/CredentialLogGuard.h"
#include "support/FakePage.h"

namespace match3::facebook_testing {

constexpr const char* kAppId = "1111";
constexpr const char* kOtherAppId = "2222";
constexpr const char* kFbToken = "fixture-fb-access-token-3f9a";
constexpr const char* kGoogleToken = "fixture-google-credential-77c1";

class FacebookTest : public promise_testing::PromiseTest {
protected:
    FacebookTest() {
        FacebookManager::ResetInstance();
        FacebookAppInfo::Reset();
        if (auto* guard = testing_support::CredentialLogGuard::Current()) {
            guard->registerSecret(kFbToken);
            guard->registerSecret(kGoogleToken);
        }
    }
    ~FacebookTest() override {
        if (user)
            user->dispose();
        FacebookManager::ResetInstance();
        FacebookAppInfo::Reset();
        HostSession::Instance() = HostSession{};
    }

    static void Settings(const char* appId = kAppId) {
        FacebookAppInfo::Initialize(kestrel::Record{
            {"app-id", appId}, {"approved-permissions", kestrel::ValueArray{"user_friends"}}});
    }
    // The account of the test, linked to the given Facebook identity (none: unlinked).
    UserState* account(const char* fbUid = nullptr, const char* fbApp = kAppId) {
        if (user)
            user->dispose();
        user = UserState::CreateNewUser(model);
        if (fbUid)
            user->info.withProvider(std::make_shared<UserProviderFacebook>(fbUid, fbApp));
        return user.get();
    }
    // The asynchronous page call answers through the promise protocol with the JSON text
    // (a failure when success is false), once the test settles.
    void answerAsync(const std::string& name, std::string json, bool success = true) {
        page.script(name, [this, json, success](testing_support::FakePage& p, const std::string&) {
            queued_.push_back({p.allocate(), success, json});
            return std::string("\"promise\"");
        });
    }
    // Delivers the queued page answers, then runs a frame, until nothing is queued.
    void settle() {
        frame(0);
        while (!queued_.empty()) {
            std::vector<Queued> now;
            now.swap(queued_);
            for (const Queued& q : now)
                page.settle(q.id, q.success, q.json);
            frame(0);
        }
    }
    std::shared_ptr<promise_testing::Outcome> run(const kestrel::PromisePtr& p) {
        auto o = watch(p);
        settle();
        return o;
    }
    static std::shared_ptr<FacebookOwnProfile> profileOf(const promise_testing::Outcome& o) {
        return o.value.objectAs<FacebookOwnProfile>();
    }

    testing::FakeUserModel model;
    std::shared_ptr<UserState> user;
    testing_support::FakePage page;
    JSApi api{page};

private:
    struct Queued {
        int id;
        bool success;
        std::string json;
    };
    std::vector<Queued> queued_;
};

}  // namespace match3::facebook_testing
