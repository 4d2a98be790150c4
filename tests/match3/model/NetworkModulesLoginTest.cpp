// The networks' modules log a profile in on the game server's auth service: the script
// gets the account object, or false and the reason.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../service/user/FakeUserModel.h"
#include "ModelModulePreload.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/network/LuaMY.h"
#include "match3/model/network/LuaVK.h"
#include "match3/model/network/LuaY8.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/vk/VKOwnProfile.h"
#include "match3/service/y8/Y8Profile.h"
#include "net/HttpTestSupport.h"
#include "support/FakeAuthServer.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using kestrel::Value;
using kestrel::platform::LocalRecords;
using testing_support::FakeAuthServer;

// The fake server registers its one account under this uid and key, and the expected texts below
// repeat the uid, so a login passes when it reached this very account.
constexpr const char* kUid = "2222222222222222222222222222222222222222";
constexpr const char* kKey = "fixture-network-account-key-51c0";

// Builds a game model over an auth service that talks to a fake server, then loads three network
// modules as Lua globals. A test gives the fake server an identity or a refusal, puts a profile
// into a global and reads the outcome through resolve().
class NetworkModulesLoginTest : public http_testing::HttpTest {
protected:
    void SetUp() override {
        HttpTest::SetUp();
        // The base set-up may skip the test. Nothing is installed then, and TearDown leaves early
        // on the same condition, before it would put back a records pointer that was never taken.
        if (IsSkipped())
            return;
        // install() hands back the records it replaced. They return in TearDown, since `records`
        // ends with the fixture.
        previousRecords_ = LocalRecords::install(&records);
        fake = std::make_unique<FakeAuthServer>();
        fake->addAccount(kUid, kKey);
        // The server's url exists only once the fake is made, so the service starts with empty
        // settings and gets the real ones here, before a login uses it.
        auth.configure(AuthService::Settings::Fixed(
            fake->url(), {"fb-app", "vk-app", "ok-app", "my-app", "y8-app"}));
        HostSession::Instance().target = &HostTarget::Web;
        lua->openLibs();
        game = std::make_unique<GameModel>(lua, auth, SaveService::Settings{}, nullptr);
        // Has to come before the require below, which finds the module through this preload list.
        modeltest::PreloadModelModule(*lua);
        lua->require(LuaGameModelModule::Name, 1);
        lua->setGlobal("model");
        // load() leaves the module's table on the Lua stack and setGlobal() takes it from there.
        // The module object itself is a temporary that ends with this statement, while its
        // functions are called later.
        LuaVK(game.get()).load(*lua);
        lua->setGlobal("vk");
        LuaY8(game.get()).load(*lua);
        lua->setGlobal("y8");
        LuaMY(game.get()).load(*lua);
        lua->setGlobal("my");
    }
    void TearDown() override {
        if (IsSkipped())
            return;
        // Lets go of the script's last result and collects unreachable objects while the game
        // model still exists.
        eval("result = nil; collectgarbage()");
        game.reset();
        fake.reset();
        // Frames run until the client has no request left, so none outlives the test that sent it.
        runUntil([&] { return client.active() == 0; });
        HostSession::Instance() = HostSession{};
        LocalRecords::install(previousRecords_);
    }
    Value eval(const std::string& source) { return kestrel::luatest::Eval(*lua, source); }
    // Resolves the global profile `p` with the call; the outcome as text.
    std::string resolve(const std::string& call) {
        // Clearing `result` first lets the wait below tell this call's outcome from the last
        // one's. An account gives its class and uid, a table gives its code, as in "false code
        // server_busy", and another value its plain text.
        eval("result = nil\nasync(function()\n  local ok, user = " + call +
             "\n  result = tostring(ok) .. ' ' .. (type(user) == 'userdata' and "
             "class(user) .. ' ' .. user:getUID() or type(user) == 'table' and "
             "'code ' .. tostring(user.code) or tostring(user))\nend)");
        runUntil([&] { return !eval("return result").isNull(); });
        const Value v = eval("return result");
        return v.isString() ? v.asString() : "<none>";
    }
    void global(const char* name, const std::shared_ptr<kestrel::Object>& object) {
        lua->pushObject(object);
        lua->setGlobal(name);
    }

    kestrel::testsupport::MemoryRecords records;
    std::unique_ptr<FakeAuthServer> fake;
    AuthService auth{AuthService::Settings{}};
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    std::unique_ptr<GameModel> game;

private:
    LocalRecords* previousRecords_ = nullptr;
};

TEST_F(NetworkModulesLoginTest, AProfileResolvesToTheAccountNoneOrTheServersReason) {
    auto vk = std::make_shared<VKOwnProfile>();
    vk->user_id = "vk-7";
    vk->auth_token = "vk-key";
    global("p", vk);
    // The token is the profile's auth_token, which is how the fake server gets from the login to
    // the uid.
    fake->addIdentity("login_vk", "vk-key", kUid);
    EXPECT_EQ(resolve("vk.ResolveUser(p)"), std::string("true match3::UserState ") + kUid);

    // The identity added above is still registered, so this also shows that a refusal wins over
    // it.
    fake->refuse("login_vk", kestrel::Record{{"code", "server_busy"}});
    // The server's own error value reaches the script as it is.
    EXPECT_EQ(resolve("vk.ResolveUser(p)"), "false code server_busy");

    // A popup's Y8 profile without a local uid may create an account.
    global("y", std::make_shared<Y8Profile>("y8-app", "y8-token", "y8-1", "Cy", "x"));
    fake->addIdentity("login_y8", "y8-token", kUid);
    EXPECT_EQ(resolve("y8.ResolveUser(y, nil)"), std::string("true match3::UserState ") + kUid);

    // The resolved account is not made current.
    EXPECT_EQ(game->user(), nullptr);
}

}  // namespace
}  // namespace match3
