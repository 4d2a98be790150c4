// What the game model and its Lua module give of the networks: the Facebook friends source,
// the display profiles built from network profiles, the Lua types of accounts, profiles and
// connect responses, and the login popup module.

#include <gtest/gtest.h>

#include "../service/facebook/FacebookTestSupport.h"
#include "ModelModulePreload.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/UserProfile.h"
#include "match3/model/network/LuaFacebook.h"
#include "match3/model/network/LuaGamePush.h"
#include "match3/model/network/LuaGoogle.h"
#include "match3/model/network/LuaMY.h"
#include "match3/model/network/LuaOK.h"
#include "match3/model/network/LuaVK.h"
#include "match3/model/network/LuaY8.h"
#include "match3/model/network/LuaYandex.h"
#include "match3/service/HostEmbed.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/ads/DebugAds.h"
#include "match3/service/ads/PlaceholderAds.h"
#include "match3/service/facebook/FBConnectResponse.h"
#include "match3/service/facebook/FacebookJSInterface.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/google/GoogleConnectResponse.h"
#include "match3/service/google/GoogleProfile.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKConnectResponse.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/vk/VKConnectResponse.h"
#include "match3/service/vk/VKOwnProfile.h"
#include "match3/service/weblogin/LuaWebLogin.h"
#include "match3/service/y8/Y8Profile.h"
#include "match3/service/yandex/YandexConnection.h"
#include "support/MemoryRecords.h"

namespace match3 {
namespace {

using facebook_testing::kFbToken;
using facebook_testing::kGoogleToken;
using kestrel::LuaState;
using kestrel::Value;
using kestrel::platform::LocalRecords;

// Gives each test a fresh Lua context with the game model and login popup modules as the globals
// model and weblogin, and swaps the process's local records for ones in memory. No GameModel is
// built here, so tests that need one construct it themselves.
class SocialModelTest : public facebook_testing::FacebookTest {
protected:
    // Members are initialised in the order they are declared, so records already exists when its
    // address is installed. previousRecords_ must therefore stay declared after it.
    SocialModelTest() : previousRecords_(LocalRecords::install(&records)) {
        lua->openLibs();
        // The model module has to be preloaded before require can find it by name; require then
        // leaves its one result on the stack for setGlobal to take.
        modeltest::PreloadModelModule(*lua);
        lua->require(LuaGameModelModule::Name, 1);
        lua->setGlobal("model");
        // This module is loaded directly instead of through require, but it too leaves its table
        // on the stack for setGlobal.
        LuaWebLogin().load(*lua);
        lua->setGlobal("weblogin");
    }
    ~SocialModelTest() override {
        // The popup test installs an instance built over page, so it is dropped here, before the
        // base fixture is torn down.
        JSApi::SetInstance(nullptr);
        // This runs in the destructor's body, while records is still alive, so the installed
        // pointer never refers to a destroyed object.
        LocalRecords::install(previousRecords_);
    }
    Value eval(const std::string& source) { return kestrel::luatest::Eval(*lua, source); }
    std::string errorOf(const std::string& source) {
        return kestrel::luatest::ErrorOf(*lua, source);
    }
    // Binds a C++ object to a Lua global. Reusing a name replaces the earlier object, which the
    // loops over r and p below rely on.
    void global(const char* name, const std::shared_ptr<kestrel::Object>& object) {
        lua->pushObject(object);
        lua->setGlobal(name);
    }

    kestrel::testsupport::MemoryRecords records;
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");

private:
    // What was installed before the test; the destructor puts it back.
    LocalRecords* previousRecords_;
};

TEST_F(SocialModelTest, TheModelRegistersTheFacebookFriendsSourceWhileFacebookIsThere) {
    {
        // The inner block ends this model's life before a second one is built over the same Lua
        // context and auth service.
        GameModel without(lua, model.auth, SaveService::Settings{}, nullptr);
        EXPECT_TRUE(without.friendsManager().keys().empty());
    }
    Settings();
    FacebookManager::InitializeInstance(std::make_shared<FacebookJSInterface>(api));
    // This model is constructed after InitializeInstance, in contrast to the one above, and its
    // friends manager then lists exactly the one key.
    GameModel with(lua, model.auth, SaveService::Settings{}, nullptr);
    ASSERT_EQ(with.friendsManager().keys(), std::vector<std::string>{"fb"});
    // The source reads the model's current account: none is not linked.
    auto o = run(with.friendsManager().provider("fb")->query_friend_uids());
    EXPECT_EQ(o->value, Value("fb not linked"));
}

TEST_F(SocialModelTest, TheScriptsChooseTheAdvertisementProviderByName) {
    HostSession& host = HostSession::Instance();
    const auto named = std::make_shared<DebugAds>();
    // The map is what ties a script's name to a provider: SetAdProvider finds this entry and makes
    // it the session's current one.
    host.adProviders["waterfall-android"] = named;
    eval("model.SetAdProvider('waterfall-android')");
    EXPECT_EQ(host.ads, named);
    eval("model.SetAdProvider('fake')");
    // The placeholder is a single shared instance, so comparing addresses is enough to tell that
    // it was chosen.
    EXPECT_EQ(host.ads.get(), &PlaceholderAds::Instance());
    // After the step above the placeholder is already current, so the named provider is put back
    // first. Without this the next check would pass even if an unknown name changed nothing.
    host.ads = named;
    eval("model.SetAdProvider('nowhere')");
    EXPECT_EQ(host.ads.get(), &PlaceholderAds::Instance());
    // A number is refused instead of being converted to the text 5, and the message names both the
    // function and the type it received.
    EXPECT_NE(errorOf("model.SetAdProvider(5)")
                  .find("core.game.model.SetAdProvider: the provider type must be a text, not "
                        "number"),
              std::string::npos);
    // The session is a singleton that outlives the test, so both the registered name and the
    // chosen provider are removed for the tests that follow.
    host.adProviders.clear();
    host.ads.reset();
}

TEST_F(SocialModelTest, AFacebookNicknameKeepsFifteenWholeCharactersOfAnEmojiName) {
    // Sixteen emoji, each two UTF-16 units: fifteen whole ones stay, none is cut in half.
    std::string emoji;
    // Each emoji takes four bytes in UTF-8, so the sixteen make 64 bytes and the expected prefix
    // is the first 15 * 4 = 60 of them.
    for (int i = 0; i < 16; ++i)
        emoji += "\xF0\x9F\x98\x80";
    FacebookOwnProfile fb("42", kFbToken, emoji);
    EXPECT_EQ(UserProfile::FromFB(&fb)->getNickname(), "fb:42:" + emoji.substr(0, 15 * 4));
    // The fifteenth character is an emoji that starts at the fifteenth UTF-16 unit: it stays
    // whole.
    FacebookOwnProfile mixed("42", kFbToken, "ABCDEFGHIJKLMN\xF0\x9F\x98\x80Z");
    // Fourteen letters and one emoji are fifteen characters but sixteen UTF-16 units. A limit of
    // fifteen units would split the emoji; counting characters keeps it and drops only the Z.
    EXPECT_EQ(UserProfile::FromFB(&mixed)->getNickname(), "fb:42:ABCDEFGHIJKLMN\xF0\x9F\x98\x80");
}

TEST_F(SocialModelTest, DisplayProfilesJoinTheNetworkTheIdAndThePictureOrTheName) {
    FacebookOwnProfile fb("42", kFbToken, "Maximilianus Augustinus");
    auto p = UserProfile::FromFB(&fb);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getAvatar(), "fb:42");
    // The limit applies to the name alone, not to the prefix: twelve letters, a space and "Au"
    // make fifteen characters.
    EXPECT_EQ(p->getNickname(), "fb:42:Maximilianus Au");
    FacebookOwnProfile wide("42", kFbToken, "Ёжик в тумане и лошадка");
    // Cyrillic letters take two bytes each, so these fifteen characters are 27 bytes. A limit
    // counted in bytes would cut the name much sooner.
    EXPECT_EQ(UserProfile::FromFB(&wide)->getNickname(), "fb:42:Ёжик в тумане и");
    FacebookOwnProfile shortName("42", kFbToken, "Ann");
    EXPECT_EQ(UserProfile::FromFB(&shortName)->getNickname(), "fb:42:Ann");

    GoogleProfile google("g-app", kGoogleToken, "g-7", "Bo", "https://pic.example/7");
    p = UserProfile::FromGoogle(&google);
    ASSERT_TRUE(p);
    // Unlike the Facebook avatar, which ends at the id, the Google one also carries the picture's
    // address.
    EXPECT_EQ(p->getAvatar(), "google:g-7:https://pic.example/7");
    EXPECT_EQ(p->getNickname(), "google:g-7:Bo");
    // A name of nothing but spaces gives no display profile at all, even though the id and the
    // picture are present.
    GoogleProfile blank("g-app", kGoogleToken, "g-7", "  ", "x");
    EXPECT_FALSE(UserProfile::FromGoogle(&blank));

    EXPECT_FALSE(UserProfile::FromFB(nullptr));
    EXPECT_FALSE(UserProfile::FromGoogle(nullptr));
    // FromSocial takes the base type and picks the conversion by the profile's actual network, so
    // each result matches the one from the direct call.
    EXPECT_EQ(UserProfile::FromSocial(&fb)->getAvatar(), "fb:42");
    EXPECT_EQ(UserProfile::FromSocial(&google)->getAvatar(), "google:g-7:https://pic.example/7");
    // A bare base profile belongs to neither network, so it yields null just as a null pointer
    // does.
    SocialProfile other;
    EXPECT_FALSE(UserProfile::FromSocial(&other));
    EXPECT_FALSE(UserProfile::FromSocial(nullptr));
}

TEST_F(SocialModelTest, TheModuleHandsOutAccountsResponsesAndProfilesAsTypes) {
    LuaGameModelModule::PushUserState(*lua, UserState::CreateNewUser(model));
    lua->setGlobal("user");
    // A newly created user gets an id of forty characters.
    EXPECT_EQ(eval("return #user:getUID()"), Value(40));
    // The absent token must reach Lua as nil; the script wraps it in tostring because joining nil
    // with .. would raise an error.
    global("fbr", std::make_shared<FBConnectResponse>("already_linked", "1111", std::nullopt));
    EXPECT_EQ(eval("return fbr:getStatus() .. ' ' .. fbr:getFBApp() .. ' ' .. "
                   "tostring(fbr:getToken())"),
              Value("already_linked 1111 nil"));
    global("gr", std::make_shared<GoogleConnectResponse>("ok", "server-token"));
    EXPECT_EQ(eval("return gr:getStatus() .. ' ' .. gr:getToken()"), Value("ok server-token"));
    // rfind with position 0 matches only at the very start, so a result of 0 means the message
    // begins with this text; whatever follows it is not checked.
    EXPECT_EQ(
        errorOf("fbr.getStatus()")
            .rfind("expected self to be FBConnectResponse (method call with '.' instead of ':'?)",
                   0),
        0u);
    // Here self is present but of another type, and the error is the same as for a missing self.
    EXPECT_EQ(errorOf("user.getUID(fbr)")
                  .rfind("expected self to be UserState (method call with '.' instead of ':'?)", 0),
              0u);
    global("display", std::make_shared<UserProfile>("fb:1", "fb:1:Ann"));
    EXPECT_EQ(eval("return type(display)"), Value("userdata"));
    EXPECT_EQ(eval("return display:getNickname() .. ' ' .. display:getAvatar()"),
              Value("fb:1:Ann fb:1"));
    EXPECT_EQ(
        errorOf("display.getNickname()")
            .rfind("expected self to be UserProfile (method call with '.' instead of ':'?)", 0),
        0u);
    // A null state is pushed as nil, not as an empty object, so scripts can test for it. The pop
    // leaves the stack balanced for the evals after it.
    LuaGameModelModule::PushUserState(*lua, nullptr);
    EXPECT_TRUE(lua->isNil(-1));
    lua->pop();
    // The fixture loads the module without building a GameModel, so a function that needs one must
    // raise an error that carries its own name.
    EXPECT_NE(errorOf("model.LoginFB()").find("core.game.model.LoginFB: there is no game model"),
              std::string::npos);
    // The 106 functions of the module's index are all there, built or refused by name.
    EXPECT_EQ(eval("local n = 0 for k, v in pairs(model) do assert(type(v) == 'function', k) "
                   "n = n + 1 end return n"),
              Value(106));
    EXPECT_NE(errorOf("model.FirstLoginFailed()")
                  .find("core.game.model.FirstLoginFailed: there is no game model"),
              std::string::npos);
}

TEST_F(SocialModelTest, EveryNetworksConnectResponseReadsItsCodeTokenAndApplication) {
    // What each response answers: status, token, then the application methods it has (F for
    // getFBApp, V for getVKApp, P for getProjectID) and what the one it has gives.
    const char* read = R"(
        local app = (r.getFBApp and 'F' or '') .. (r.getVKApp and 'V' or '') ..
                    (r.getProjectID and 'P' or '')
        local reader = r.getFBApp or r.getVKApp or r.getProjectID
        return r:getStatus() .. ' ' .. tostring(r:getToken()) .. ' ' .. app ..
               (reader and ' ' .. reader(r) or ''))";
    // The expected text ends in a space for responses without an application method: app is then
    // empty and reader is nil, so nothing follows the second separator.
    const struct {
        // Holding the common base lets unlike responses share one table; className still gives the
        // actual type when a case fails.
        std::shared_ptr<kestrel::Object> response;
        const char* expected;
    } cases[] = {
        {std::make_shared<FBConnectResponse>("ok", "fb-11", "tok-fb"), "ok tok-fb F fb-11"},
        {std::make_shared<FBConnectResponse>("already_linked", "fb-11", std::nullopt),
         "already_linked nil F fb-11"},
        {std::make_shared<VKConnectResponse>("not_modified", "vk-51", "tok-vk"),
         "not_modified tok-vk V vk-51"},
        // OK names its application through the same method as VK.
        {std::make_shared<OKConnectResponse>("ok", "ok-12", "tok-ok"), "ok tok-ok V ok-12"},
        {std::make_shared<GamePushConnectResponse>("account_in_use", "tok-gp", "proj-9"),
         "account_in_use tok-gp P proj-9"},
        {std::make_shared<GoogleConnectResponse>("ok", "tok-g"), "ok tok-g "},
        {std::make_shared<Y8ConnectResponse>("already_linked", "tok-y8"), "already_linked tok-y8 "},
        {std::make_shared<YandexConnectResponse>("not_modified", "tok-ya"), "not_modified tok-ya "},
    };
    for (const auto& c : cases) {
        global("r", c.response);
        EXPECT_EQ(eval(read), Value(c.expected)) << c.response->className();
    }

    // A method called without its own response as self names the type it wanted.
    global("vk", std::make_shared<VKConnectResponse>("ok", "vk-51", "tok-vk"));
    // This constructor takes the token before the project id, whereas the VK, OK and Facebook ones
    // take the application before the token.
    global("gp", std::make_shared<GamePushConnectResponse>("ok", "tok-gp", "proj-9"));
    global("y8", std::make_shared<Y8ConnectResponse>("ok", "tok-y8"));
    // The first call passes no self, the other two pass another network's response. The last shows
    // that having a method of the same name is not enough: gp has getToken as well, yet y8's
    // refuses it.
    const struct {
        const char* call;
        const char* error;
    } misuses[] = {
        {"vk.getVKApp()", "expected self to be VKConnectResponse"},
        {"gp.getProjectID(vk)", "expected self to be GamePushConnectResponse"},
        {"y8.getToken(gp)", "expected self to be Y8ConnectResponse"},
    };
    for (const auto& m : misuses)
        EXPECT_EQ(errorOf(m.call).rfind(m.error, 0), 0u) << m.call << ": " << errorOf(m.call);
}

TEST_F(SocialModelTest, EveryNetworksProfileIsATypeOverTheSocialProfileBase) {
    const std::shared_ptr<kestrel::Object> profiles[] = {
        std::make_shared<FacebookOwnProfile>("42", kFbToken, "Ann"),
        std::make_shared<GoogleProfile>("g-app", kGoogleToken, "g-7", "Bo", "x"),
        std::make_shared<VKOwnProfile>(),
        std::make_shared<OKOwnProfile>(),
        std::make_shared<MYOwnProfile>(),
        std::make_shared<Y8Profile>("y8-app", "tok", "y8-1", "Cy", "x"),
        std::make_shared<YandexProfile>(),
        std::make_shared<GamePushProfile>(),
    };
    // Each network's module registers its profile's type.
    const std::shared_ptr<kestrel::ILuaCModule> networks[] = {
        std::make_shared<LuaFacebook>(nullptr), std::make_shared<LuaGoogle>(nullptr),
        std::make_shared<LuaVK>(nullptr),       std::make_shared<LuaOK>(nullptr),
        std::make_shared<LuaMY>(nullptr),       std::make_shared<LuaY8>(nullptr),
        std::make_shared<LuaYandex>(nullptr),   std::make_shared<LuaGamePush>(nullptr),
    };
    // Loading needs no game model, hence the null arguments above. Each load leaves a value on the
    // stack that is not wanted here, so it is popped.
    for (const auto& network : networks) {
        network->load(*lua);
        lua->pop();
    }
    // A method added to the base reaches every network's profile through its own type.
    eval("gettypetable('match3::SocialProfile').probe = function() return 'base' end");
    // probe was added after the network types were registered, so finding it shows that they look
    // in the base at call time and hold no copy of its methods.
    for (const auto& profile : profiles) {
        global("p", profile);
        EXPECT_EQ(eval("return class(p) .. ' ' .. p:probe()"),
                  Value(profile->className() + " base"));
    }
}

TEST_F(SocialModelTest, ThePopupModuleResumesTheScriptWithTheDecodedAnswer) {
    // This check must come before SetInstance, while there is still no page to show the popup.
    EXPECT_NE(errorOf("weblogin.ShowPopup()").find("the login popup needs a web page"),
              std::string::npos);
    JSApi::SetInstance(std::make_unique<JSApi>(page));
    HostSession::Instance().target = &HostTarget::Web;
    HostSession::Instance().embedder = &HostEmbed::CrazyGames;
    // The page's answer is set up before the script asks. It is JSON text, which the module has to
    // decode into a response object holding a Google profile.
    answerAsync("showLoginPopup", std::string("{\"provider\":\"google\",\"userID\":\"g-7\","
                                              "\"authToken\":\"") +
                                      kGoogleToken + "\",\"name\":\"Bo\"}");
    // ShowPopup suspends the coroutine until the page answers, so eval returns first and the
    // results are left in globals to be read after settling. The call to getStatus without self is
    // made inside too, because r is local to the function; select(2, ...) keeps just the error
    // message from pcall.
    eval(R"(
        async(function()
            local ok, r = weblogin.ShowPopup()
            result = tostring(ok) .. ' ' .. r:getStatus() .. ' ' .. tostring(r:getError())
            profile = r:getProfile()
            selfError = select(2, pcall(r.getStatus))
        end)
        return nil)");
    settle();
    settle();
    // With the CrazyGames embedder chosen above, the page is asked to offer google as the only
    // login method.
    EXPECT_EQ(page.argsOf("showLoginPopup").back(), "[{\"methods\":[\"google\"]}]");
    EXPECT_EQ(eval("return result"), Value("true google-profile nil"));
    lua->getGlobal("profile");
    // The cast succeeds only if the script received a real Google profile object. The shared
    // pointer keeps it alive after the pop.
    auto profile = std::dynamic_pointer_cast<GoogleProfile>(lua->toUserdataObject(-1));
    lua->pop();
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->user_id, "g-7");
    EXPECT_NE(
        eval("return selfError")
            .asString()
            .find("expected self to be WebLoginResponse (method call with '.' instead of ':'?)"),
        std::string::npos);

    // The false makes the page's call fail. The script then gets ok as false, with the reason in
    // place of a response.
    answerAsync("showLoginPopup", "\"closed\"", false);
    eval(R"(
        async(function()
            local ok, r = weblogin.ShowPopup()
            result = tostring(ok) .. ' ' .. tostring(r)
        end)
        return nil)");
    settle();
    settle();
    // The reason arrives decoded: the page's answer was a quoted JSON string, and the script sees
    // it without the quotes.
    EXPECT_EQ(eval("return result"), Value("false closed"));
}

}  // namespace
}  // namespace match3
