#pragma once
// The game model's Lua module "core.game.model". Its load requires "core.display" and
// "core.adaptive.ui" (the bases of the avatar views), then registers the module's 33 Lua types
// in one fixed order, each base before the types over it: the social profile base (the
// networks' modules register their profiles over it, so they need this module loaded
// first), the account (getUID), the display profile (getNickname and getAvatar, its ids as
// stored), the save's snapshots and patches, the connect responses of every network that links
// (getStatus, getToken, and getFBApp, getVKApp or getProjectID where the network names an
// application) and the match values (LuaGameModelMatch.cpp): the level of a match, the
// recorded play, one side's environment, play configuration and controller, and the engine
// preset, with the functions that make them; the match requests with their sources and
// league duels, and the match-making data (LuaGameModelRequests.cpp); the opponent spinner
// (LuaGameModelSpinner.cpp). Initialize waits for the game model to read its
// texts (true and an empty table, or false and the reason); FirstLoginFailed hands the failure
// to it; MatchMaking and RetrieveRatingFromMatchMaking wait for its match processor's
// description of a match and expected rating (LuaGameModelMatch.cpp); the daily challenge
// functions act on the current account's daily queues (LuaGameModelDaily.cpp); the friends
// functions reach the game model's friends manager (LuaGameModelFriends.cpp). The ad functions
// and the ad results' methods are in LuaGameModelAds.cpp. The functions of accounts, logins,
// saves and sessions bridge the account flows (LuaGameModelAccounts.cpp). The avatar functions,
// the avatar views and the selector are in LuaGameModelAvatars.cpp; the spinner's functions
// make it and its picture (LuaGameModelSpinner.cpp).

#include <functional>
#include <memory>
#include <utility>

#include "data/Value.h"
#include "lua/LuaInterfaces.h"

namespace kestrel {
class ApplicationContext;
class DataRegistry;
class IVirtualFileSystem;
class LuaContext;
class LuaState;
}  // namespace kestrel

namespace match3 {

class GameModel;
class LevelProvider;
class UserState;

class LuaGameModelModule : public kestrel::ILuaCModule {
public:
    static constexpr const char* Name = "core.game.model";
    static constexpr const char* LogSender = "player-save";
    static constexpr const char* UserStateType = "match3::UserState";
    static constexpr const char* FetchResultType = "match3::FetchResult";
    // The developer text naming the engine preset of the editor.
    static constexpr const char* EditorPresetFlag = "editor-preset";

    // What the match values reach of the application context, asked at each use (the
    // context makes its provider and file system anew at resets). Where one is missing, the
    // function that needs it is refused by name.
    struct MatchServices {
        // Where Match3Level:loadSync gets level data.
        std::function<LevelProvider*()> levelProvider;
        // Where the decision-tree controllers read their trees.
        std::function<kestrel::IVirtualFileSystem*()> fileSystem;
    };

    LuaGameModelModule() = default;
    // What the player-side functions reach, asked at each use: the game model of the moment
    // (the context makes one with every Lua context) and the data registry its texts are read
    // through. Where one answers none, the functions that need it are refused.
    struct ModelServices {
        std::function<GameModel*()> model;
        std::function<kestrel::DataRegistry*()> data;
    };

    // app: the game's application context, which the ad shows are given (null: none).
    explicit LuaGameModelModule(MatchServices services, ModelServices model = {},
                                kestrel::ApplicationContext* app = nullptr)
        : services_(std::move(services)), model_(std::move(model)), app_(app) {}

    // Requires the display modules, registers the types (the match values' ones with this
    // module's services) and answers the module table. A context loads it once: a second
    // registration of a type raises.
    int load(kestrel::LuaState& lua) override;
    // An account as a UserState userdata; nil for none.
    static void PushUserState(kestrel::LuaState& lua, const std::shared_ptr<UserState>& user);
    // The same account as the object a promise value carries to the scripts; null for none.
    static std::shared_ptr<kestrel::Object> UserStateObject(const std::shared_ptr<UserState>& user);
    // The account of a UserState argument; nil gives none, another value raises the binding's
    // "expected value of type" error.
    static std::shared_ptr<UserState> ToUserState(kestrel::LuaState& lua, int index);

    // The plain value of the Lua value at the index, which stays on the stack: nil gives null;
    // booleans, numbers and strings stay; a table becomes an object of its number keys (as
    // decimal text) and string keys, those beginning with "_" dropped, its values converted
    // the same way. What cannot be kept is logged as an error and left out: a key of another
    // type ("invalid key found inside player data: " and the type name), a number key whose
    // text a string key of the same table also has, and a value of another type, a table
    // inside itself or a table nested deeper than the bound ("invalid type found inside
    // player data: " and the type name), each of these three giving null.
    static kestrel::Value ExtractData(kestrel::LuaState& lua, int index);

private:
    void registerTypes(kestrel::LuaContext& context) const;
    // The match values' methods (LuaGameModelMatch.cpp).
    kestrel::Record matchLevelMethods() const;
    static kestrel::Record GameReplayMethods();
    static kestrel::Record EnvironmentMethods();
    void addMatchFunctions(kestrel::Record& table) const;
    // The daily challenge functions (LuaGameModelDaily.cpp).
    void addDailyFunctions(kestrel::Record& table) const;
    // The ad policy, shows and provider choices, and AdResult's methods (LuaGameModelAds.cpp).
    static kestrel::Record AdResultMethods();
    void addAdFunctions(kestrel::Record& table) const;
    // The functions of accounts, logins, saves and sessions (LuaGameModelAccounts.cpp).
    void addAccountFunctions(kestrel::Record& table) const;
    // The friends functions (LuaGameModelFriends.cpp).
    void addFriendsFunctions(kestrel::Record& table) const;
    // The methods of the match requests, their sources, league duels and match-making data
    // (LuaGameModelRequests.cpp).
    static kestrel::Record MatchRequestMethods();
    static kestrel::Record MatchSourceMethods();
    static kestrel::Record MatchSourceTutorialMethods();
    static kestrel::Record MatchSourceLeagueMethods();
    static kestrel::Record LeagueDuelSessionMethods();
    static kestrel::Record MatchMakingDataMethods();
    // The opponent spinner's methods and the functions that make it and its picture
    // (LuaGameModelSpinner.cpp).
    static kestrel::Record OpponentSpinnerMethods();
    void addSpinnerFunctions(kestrel::Record& table) const;
    // The avatar functions (LuaGameModelAvatars.cpp).
    void addAvatarFunctions(kestrel::Record& table) const;
    // The avatar views' methods (LuaGameModelAvatars.cpp).
    static kestrel::Record AvatarObjectMethods();
    static kestrel::Record AvatarWidgetMethods();
    static kestrel::Record AvatarSelectorMethods();
    static kestrel::Record AvatarSelectorSlotMethods();

    MatchServices services_;
    ModelServices model_;
    kestrel::ApplicationContext* app_;
};

}  // namespace match3
