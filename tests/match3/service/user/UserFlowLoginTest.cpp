#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FakeUserModel.h"
#include "config/DeveloperData.h"
#include "error/Error.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/facebook/FacebookManager.h"
#include "match3/service/save/ILocalSaveStorage.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/Save.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserState.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/DeterministicJSON.h"
#include "serialize/JsonParser.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

constexpr const char* kOther = "ffffffffffffffffffffffffffffffffffffffff";

// A local save storage holding one stored snapshot, writes counted.
class StoredSave : public ILocalSaveStorage {
public:
    PromisePtr loadState() override {
        return Promise::Resolve(Value(std::make_shared<PlayerStateSnapshot>(stored)));
    }
    PromisePtr saveState(const PlayerStateSnapshot&) override {
        ++writes;
        return Promise::Resolve(true);
    }
    PlayerStateSnapshot stored;
    int writes = 0;
};

class CountingFacebook : public IFacebookConnection {
public:
    PromisePtr queryProfile() override { return Promise::Resolve(Value(nullptr)); }
    PromisePtr login() override { return queryProfile(); }
    PromisePtr inviteFriends(const std::vector<std::string>&) override { return login(); }
    bool logout() override {
        ++logouts;
        return true;
    }
    PromisePtr queryFriends() override { return login(); }
    void listen(IFacebookListener*) override {}
    PromisePtr loginWithPermissions(const std::vector<std::string>&, bool) override {
        return login();
    }
    int logouts = 0;
};

class CurrentModel : public testing::FakeUserModel {
public:
    UserState* currentUser() override { return current; }
    UserState* current = nullptr;
};

class UserFlowLoginTest : public promise_testing::PromiseTest {
protected:
    UserFlowLoginTest() : saved_(HostSession::Instance()) {}
    ~UserFlowLoginTest() override {
        HostSession::Instance() = saved_;
        FacebookManager::ResetInstance();
        frame(0);
    }

    std::shared_ptr<promise_testing::Outcome> settle(const PromisePtr& promise) {
        auto outcome = watch(promise);
        for (int i = 0; i < 20 && !outcome->settled; ++i)
            frame(0);
        return outcome;
    }

    CurrentModel model;

private:
    HostSession saved_;
};

const HostEmbed* const kEveryEmbed[] = {
    &HostEmbed::Facebook,
    &HostEmbed::VK,
    &HostEmbed::OK,
    &HostEmbed::MY,
    &HostEmbed::GameDistribution,
    &HostEmbed::Poki,
    &HostEmbed::Yandex,
    &HostEmbed::CrazyGames,
    &HostEmbed::Y8,
    &HostEmbed::GamePush,
    &HostEmbed::External,
    &HostEmbed::GooglePlay,
    &HostEmbed::MIGetApps,
    nullptr,
};

std::string Name(const HostEmbed* embed) {
    return embed ? embed->id : "none";
}

// The start-up save of a host as one word: "merge <wait>", "cloud", or the refusal.
std::string StartupSaveText(const HostTarget* target, const HostEmbed* embed, bool noServerSave) {
    try {
        const auto rule = UserFlow::StartupSaveOf(target, embed, noServerSave);
        if (rule.kind == UserFlow::StartupSave::Remote)
            return "cloud";
        return "merge " + std::to_string(static_cast<int>(rule.wait));
    } catch (const kestrel::Error& e) {
        return e.what();
    }
}

TEST_F(UserFlowLoginTest, TheStartUpSaveOfEveryWebEmbed) {
    const struct {
        const HostEmbed* embed;
        const char* save;
    } cases[] = {
        {&HostEmbed::External, "merge 20"},
        {&HostEmbed::GameDistribution, "merge 20"},
        {&HostEmbed::Poki, "merge 20"},
        {&HostEmbed::CrazyGames, "merge 20"},
        {&HostEmbed::Yandex, "merge 20"},
        {&HostEmbed::GamePush, "merge 20"},
        {&HostEmbed::Facebook, "cloud"},
        {&HostEmbed::VK, "cloud"},
        {&HostEmbed::MY, "cloud"},
        {&HostEmbed::Y8, "cloud"},
        {&HostEmbed::OK, "cloud"},
        {&HostEmbed::GooglePlay, "embed target not implemented"},
        {&HostEmbed::MIGetApps, "embed target not implemented"},
        {nullptr, "embed target not implemented"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Name(c.embed));
        EXPECT_EQ(StartupSaveText(&HostTarget::Web, c.embed, false), c.save);
        // Without the server save the merge waits no time at all; the cloud rows stay.
        const std::string quick = std::string(c.save) == "merge 20" ? "merge 0" : c.save;
        EXPECT_EQ(StartupSaveText(&HostTarget::Web, c.embed, true), quick);
    }
}

TEST_F(UserFlowLoginTest, TheApplicationsMergeWithTheirOwnWaitOnEveryEmbed) {
    for (const HostTarget* target :
         {&HostTarget::AndroidApp, &HostTarget::IOSApp, &HostTarget::DesktopApp}) {
        for (const HostEmbed* embed : kEveryEmbed) {
            SCOPED_TRACE(target->id + " " + Name(embed));
            EXPECT_EQ(StartupSaveText(target, embed, false), "merge 10");
            EXPECT_EQ(StartupSaveText(target, embed, true), "merge 0");
        }
    }
    EXPECT_EQ(StartupSaveText(nullptr, &HostEmbed::External, false), "invalid target");
}

TEST_F(UserFlowLoginTest, NewDeviceAccountsAreRefusedWhereTheIdentityIsTheAccount) {
    for (const HostEmbed* embed : kEveryEmbed) {
        SCOPED_TRACE(Name(embed));
        const bool identity = embed == &HostEmbed::Facebook || embed == &HostEmbed::VK ||
                              embed == &HostEmbed::OK || embed == &HostEmbed::MY;
        EXPECT_EQ(UserFlow::IsNewUserAllowed(embed), !identity);
    }
    UserFlow& flow = model.userFlow();
    HostSession::Instance().embedder = &HostEmbed::Facebook;
    EXPECT_FALSE(flow.isNewUserAllowed());
    HostSession::Instance().target = &HostTarget::AndroidApp;
    HostSession::Instance().embedder = &HostEmbed::GooglePlay;
    EXPECT_TRUE(flow.isNewUserAllowed());
    EXPECT_TRUE(flow.shouldStoreUserLocally());
}

TEST_F(UserFlowLoginTest, OnlyFourPortalsIsolateTheStoredAccount) {
    const struct {
        const HostTarget* target;
        const HostEmbed* embed;
        std::optional<std::string> isolation;
    } cases[] = {
        {&HostTarget::Web, &HostEmbed::MY, "my"},
        {&HostTarget::Web, &HostEmbed::OK, "ok"},
        {&HostTarget::Web, &HostEmbed::VK, "vk"},
        {&HostTarget::Web, &HostEmbed::Facebook, "fb"},
        {&HostTarget::Web, &HostEmbed::Yandex, std::nullopt},
        {&HostTarget::Web, &HostEmbed::External, std::nullopt},
        {&HostTarget::Web, nullptr, std::nullopt},
        {&HostTarget::AndroidApp, &HostEmbed::GooglePlay, std::nullopt},
        {&HostTarget::AndroidApp, &HostEmbed::VK, std::nullopt},
        {&HostTarget::IOSApp, nullptr, std::nullopt},
        {&HostTarget::DesktopApp, nullptr, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target->id + " " + Name(c.embed));
        EXPECT_EQ(UserFlow::UserStoreIsolation(c.target, c.embed), c.isolation);
        HostSession::Instance().target = c.target;
        HostSession::Instance().embedder = c.embed;
        EXPECT_EQ(model.userFlow().getUserStoreIsolation(), c.isolation);
    }
}

TEST_F(UserFlowLoginTest, ANewDeviceAccountAdoptsOnlyASaveWithoutOwner) {
    StoredSave storage;
    model.localSaveStorage = &storage;
    const kestrel::ByteArray data =
        SaveSerializer::SerializeObject(kestrel::JsonParser::parse(R"({"level":4})"));
    const struct {
        const char* name;
        std::optional<std::string> owner;
        bool adopted;
    } cases[] = {
        {"no owner", std::nullopt, true},
        {"another account's", kOther, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        storage.stored = PlayerStateSnapshot();
        storage.stored.uid = c.owner;
        storage.stored.hash = "h";
        storage.stored.parentHash = "p";
        storage.stored.data = data;
        const auto got = settle(model.userFlow().createUserState());
        ASSERT_TRUE(got->settled && got->success) << messageOf(got->value);
        const auto user = UserFlow::AccountOf(got->value);
        EXPECT_EQ(user->getUID().size(), 40u);
        EXPECT_NE(user->getUID(), kOther);
        const auto snapshot = user->save().makeSnapshot();
        ASSERT_TRUE(snapshot->data);
        const std::string json =
            kestrel::DeterministicJSON::Stringify(SaveSerializer::ParseData(*snapshot->data));
        EXPECT_EQ(json == R"({"level":4})", c.adopted) << json;
        EXPECT_EQ(snapshot->parentHash, c.adopted ? std::optional<std::string>("p") : std::nullopt);
        user->dispose();
    }
}

TEST_F(UserFlowLoginTest, LogoutWithoutAnAccountStillEndsTheFacebookLogin) {
    auto facebook = std::make_shared<CountingFacebook>();
    FacebookManager::InitializeInstance(facebook);
    int cleared = 0;
    model.userFlow().setMakeCurrent([&](std::shared_ptr<UserState>) { ++cleared; });
    model.userFlow().logoutUser();
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(facebook->logouts, 1);

    // With an account it is made none first.
    auto user = UserState::FromSharedObject(
        model, kestrel::Record{{"uid", kOther}, {"pkey", "fixture-private-key"}});
    model.current = user.get();
    model.userFlow().setMakeCurrent([&](std::shared_ptr<UserState> next) {
        EXPECT_EQ(next, nullptr);
        ++cleared;
        model.current = nullptr;
    });
    model.userFlow().logoutUser();
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(facebook->logouts, 2);
    user->dispose();
}

}  // namespace
}  // namespace match3
