/*
 * Checks how a GameModel connects to the social networks that are available, and how their
 * profiles and connect answers turn into game values. The managers are process-wide and are set up
 * before the model, which on construction adds a friends source for each usable network and binds
 * itself to the VK and OK managers. Idle connections stand in for the real ones, and each test or
 * its fixture has to clear the managers afterwards. The last test needs no model and checks plain
 * conversions.
 */
#include <gtest/gtest.h>

#include "../service/user/FakeUserModel.h"
#include "match3/model/GameModel.h"
#include "match3/model/UserProfile.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/friends/IFriendsProvider.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/ok/OKConnectResponse.h"
#include "match3/service/ok/OKManager.h"
#include "match3/service/vk/VKConnectResponse.h"
#include "match3/service/vk/VKManager.h"
#include "match3/service/y8/Y8Connection.h"
#include "promise/PromiseTestFixture.h"
#include "support/FakePage.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::platform::LocalRecords;

// Connections whose queries never settle: the model only needs the managers to exist.
class IdleVK : public IVKConnection {
public:
    PromisePtr query_profile() override { return Promise::Create(); }
    PromisePtr login() override { return Promise::Create(); }
    PromisePtr invite_friends(const kestrel::ValueArray&) override { return Promise::Create(); }
    PromisePtr query_friends() override { return Promise::Create(); }
    bool logout() override { return true; }
    void set_listener(IVKListener*) override {}
    PromisePtr request_permission(const std::string&) override { return Promise::Create(); }
};
class IdleOK : public IOKConnection {
public:
    PromisePtr login() override { return Promise::Create(); }
    PromisePtr query_profile() override { return Promise::Create(); }
    PromisePtr invite_friends(const kestrel::ValueArray&) override { return Promise::Create(); }
    PromisePtr query_friends() override { return Promise::Create(); }
    bool logout() override { return true; }
    void set_listener(IOKListener*) override {}
};

class GameModelNetworksTest : public promise_testing::PromiseTest {
protected:
    // Puts in-memory records in place of the platform's and keeps the earlier ones for the
    // destructor. records is declared before previousRecords_, so it is already built when its
    // address is installed.
    GameModelNetworksTest() : previousRecords_(LocalRecords::install(&records)) {
        HostSession::Instance().target = &HostTarget::DesktopApp;
    }
    ~GameModelNetworksTest() override {
        // The managers outlive a single test, so they are reset here, or the next test would find
        // this one's networks.
        VKManager::ResetForTesting();
        OKManager::ResetForTesting();
        HostSession::Instance().target = nullptr;
        LocalRecords::install(previousRecords_);
    }
    // Each call builds a new model on the fixture's shared Lua context and auth service, so that
    // two models can exist side by side as during a reload. Both outlast the models, which are
    // locals of the tests.
    std::unique_ptr<GameModel> makeModel() {
        return std::make_unique<GameModel>(lua, auth, SaveService::Settings{},
                                           std::make_unique<testing::RecordingLocalAuth>());
    }

    kestrel::testsupport::MemoryRecords records;
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    AuthService auth{AuthService::Settings{}};

private:
    LocalRecords* previousRecords_;
};

TEST_F(GameModelNetworksTest, AvailableNetworksGetFriendsSourcesAndTheModelUntilItGoes) {
    VKManager::InitializeInstance(std::make_shared<IdleVK>());
    OKManager::InitializeInstance(std::make_shared<IdleOK>());
    auto model = makeModel();
    // The keys also fix the order of the friends sources: VK comes before OK.
    EXPECT_EQ(model->friendsManager().keys(), (std::vector<std::string>{"vk", "ok"}));
    EXPECT_EQ(VKManager::Instance()->boundModel(), model.get());
    EXPECT_EQ(OKManager::Instance()->boundModel(), model.get());

    // A reload's new model takes over; the old one going leaves it bound.
    auto next = makeModel();
    // The old model must release a manager only if it is still the bound one. Clearing it without
    // that check would cut off the new model.
    model.reset();
    EXPECT_EQ(VKManager::Instance()->boundModel(), next.get());
    next.reset();
    // Now the bound model itself is gone, so both managers must be left with no model instead of a
    // dangling pointer.
    EXPECT_EQ(VKManager::Instance()->boundModel(), nullptr);
    EXPECT_EQ(OKManager::Instance()->boundModel(), nullptr);
}

TEST_F(GameModelNetworksTest, TheY8PortalGetsItsFriendsSourceAfterTheOthers) {
    testing_support::FakePage page;
    JSApi::SetInstance(std::make_unique<JSApi>(page));
    // The player query gets no answer at once, so the model has to list the y8 source without
    // waiting for a player.
    page.answerLater("y8_get_player");
    VKManager::InitializeInstance(std::make_shared<IdleVK>());
    Y8Manager::InitializeInstance(&Y8Connection::Instance());
    auto model = makeModel();
    EXPECT_EQ(model->friendsManager().keys(), (std::vector<std::string>{"vk", "y8"}));
    model.reset();
    // The fixture resets only the VK and OK managers, so this test clears Y8 and the page API
    // itself. The model goes first, and the API goes before the page it was built on.
    Y8Manager::InitializeInstance(nullptr);
    JSApi::SetInstance(nullptr);
}

TEST_F(GameModelNetworksTest, NetworksWithoutAConnectionGetNothing) {
    // The manager exists even with a null connection, but it counts as unavailable: it gets no
    // friends source and no model is bound to it.
    VKManager::InitializeInstance(nullptr);
    auto model = makeModel();
    EXPECT_TRUE(model->friendsManager().keys().empty());
    EXPECT_EQ(VKManager::Instance()->boundModel(), nullptr);
}

// Both texts are network, user id and a last part joined by colons. The avatar ends in the picture
// address, the nickname in the name. The address has a colon of its own, so splitting the text at
// every colon would break it.
TEST(UserProfileNetworksTest, DisplayProfilesJoinTheNetworkTheIdAndThePictureOrName) {
    VKOwnProfile vk;
    vk.user_id = "777001";
    vk.photo = "https://vk.example.test/p.jpg";
    vk.name = "Ilya";
    const auto fromVK = UserProfile::FromVK(&vk);
    EXPECT_EQ(fromVK->getAvatar(), "vk:777001:https://vk.example.test/p.jpg");
    EXPECT_EQ(fromVK->getNickname(), "vk:777001:Ilya");
    OKOwnProfile ok;
    ok.user_id = "5550001";
    ok.photo = "https://ok.example.test/p.jpg";
    ok.name = "Olga";
    const auto fromOK = UserProfile::FromOK(&ok);
    EXPECT_EQ(fromOK->getAvatar(), "ok:5550001:https://ok.example.test/p.jpg");
    EXPECT_EQ(fromOK->getNickname(), "ok:5550001:Olga");
    // With no profile the result is null, not an empty profile.
    EXPECT_EQ(UserProfile::FromVK(nullptr), nullptr);
    EXPECT_EQ(UserProfile::FromOK(nullptr), nullptr);

    const VKConnectResponse vkLink(VKConnectResponse::ALREADY_LINKED, "5123456", "token-v");
    EXPECT_EQ(vkLink.getStatus(), "already_linked");
    EXPECT_EQ(vkLink.getVKApp(), "5123456");
    EXPECT_EQ(vkLink.getToken(), "token-v");
    const OKConnectResponse okLink(OKConnectResponse::OK, "512000123456", "token-o");
    // The OK answer gives its application id through getVKApp as well, so the getter's name does
    // not tell which network the id belongs to.
    EXPECT_EQ(okLink.getVKApp(), "512000123456");
    EXPECT_EQ(okLink.getStatus(), "ok");
}

}  // namespace
}  // namespace match3
