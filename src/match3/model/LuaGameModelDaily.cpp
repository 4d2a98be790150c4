// The daily challenge functions of "core.game.model": each acts on the current account's
// daily queues and raises before anything starts when there is none.

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "data/JsonText.h"
#include "lua/LuaState.h"
#include "lua/modules/LuaModuleSupport.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelArguments.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/service/daily/Daily.h"
#include "match3/service/user/UserState.h"
#include "shell/modules/LuaWait.h"

namespace match3 {

namespace {

using kestrel::LuaState;
using kestrel::Value;
using kestrel::ValueArray;
using kestrel::luamodule::ToInt32;

using modelargs::Account;
using modelargs::Qualified;
using modelargs::Text;

// A table argument or nil; anything else raises naming the function and the argument.
void RequireTable(LuaState& lua, int idx, const char* function, const char* what) {
    if (!lua.isNil(idx) && !lua.isTable(idx))
        lua.error(Qualified(function) + ": the " + what + " must be a table or nil, not " +
                  lua.getTypeName(idx));
}

// A table argument read as a list; nil gives none.
std::optional<ValueArray> List(LuaState& lua, int idx, const char* function, const char* what) {
    RequireTable(lua, idx, function, what);
    const Value list = lua.toArray(idx);
    if (!list.isArray())
        return std::nullopt;
    return *list.asArray();
}

}  // namespace

void LuaGameModelModule::addDailyFunctions(kestrel::Record& table) const {
    const std::function<GameModel*()> source = model_.model;
    auto define = [&table](const char* name, kestrel::LuaFunction::Body body) {
        table.append(name, Value(kestrel::LuaFunction::Make(std::move(body))));
    };
    // SubmitDailyRecord(profile, challenge, score, shouldNotify, replay): suspends until the
    // record is accepted (true), replaced ("overriden"), the account ends ("daily disposed")
    // or the server refuses it for good (its error).
    define("SubmitDailyRecord", [source](LuaState& l) {
        std::shared_ptr<UserState> user = Account(l, source, "SubmitDailyRecord");
        RequireTable(l, 1, "SubmitDailyRecord", "profile");
        std::string profile = kestrel::JsonText::compact(l.toObject(1));
        std::string challenge = Text(l, 2);
        const int32_t score = ToInt32(l.toNumber(3));
        const bool notify = l.toBoolean(4);
        std::string replay = Text(l, 5);
        return kestrel::luamodule::WaitFor(
            l, Qualified("SubmitDailyRecord"),
            [user, profile = std::move(profile), challenge = std::move(challenge), score, notify,
             replay = std::move(replay)]() mutable {
                return user->daily().startSubmit(std::move(profile), std::move(challenge), score,
                                                 notify, std::move(replay));
            });
    });
    // UpdateDailyLeaderboard(challenge, list, maxPlayers, force, preferedFriends): suspends
    // until the leaderboard or the failure of this request.
    define("UpdateDailyLeaderboard", [source](LuaState& l) {
        std::shared_ptr<UserState> user = Account(l, source, "UpdateDailyLeaderboard");
        std::string challenge = Text(l, 1);
        ValueArray list = List(l, 2, "UpdateDailyLeaderboard", "list").value_or(ValueArray{});
        const int32_t maxPlayers = ToInt32(l.toNumber(3));
        const bool force = l.toBoolean(4);
        std::optional<ValueArray> friends =
            List(l, 5, "UpdateDailyLeaderboard", "preferred friends");
        return kestrel::luamodule::WaitFor(
            l, Qualified("UpdateDailyLeaderboard"),
            [user, challenge = std::move(challenge), list = std::move(list), maxPlayers, force,
             friends = std::move(friends)]() mutable {
                return user->daily().requestUpdate(std::move(challenge), std::move(list),
                                                   maxPlayers, force, std::move(friends));
            });
    });
    define("ForceUpdateDailyLeaderboard", [source](LuaState& l) {
        Account(l, source, "ForceUpdateDailyLeaderboard")->daily().forceUpdate();
        return 0;
    });
    // FinishDailyChallenge(challenge, list, maxPlayers, preferedFriends): suspends until the
    // server's answer to this record, "overriden" or "daily disposed".
    define("FinishDailyChallenge", [source](LuaState& l) {
        std::shared_ptr<UserState> user = Account(l, source, "FinishDailyChallenge");
        std::string challenge = Text(l, 1);
        ValueArray list = List(l, 2, "FinishDailyChallenge", "list").value_or(ValueArray{});
        const int32_t maxPlayers = ToInt32(l.toNumber(3));
        std::optional<ValueArray> friends = List(l, 4, "FinishDailyChallenge", "preferred friends");
        return kestrel::luamodule::WaitFor(
            l, Qualified("FinishDailyChallenge"),
            [user, challenge = std::move(challenge), list = std::move(list), maxPlayers,
             friends = std::move(friends)]() mutable {
                return user->daily().finish(std::move(challenge), std::move(list), maxPlayers,
                                            std::move(friends));
            });
    });
    define("ForceFinishDailyChallenge", [source](LuaState& l) {
        Account(l, source, "ForceFinishDailyChallenge")->daily().forceFinish();
        return 0;
    });
    // LoadDailyReplay(uid, challenge): suspends until the player's replay (a GameReplay) or
    // nil, or the failure to read it.
    define("LoadDailyReplay", [source](LuaState& l) {
        std::shared_ptr<UserState> user = Account(l, source, "LoadDailyReplay");
        std::string uid = Text(l, 1);
        std::string challenge = Text(l, 2);
        return kestrel::luamodule::WaitFor(
            l, Qualified("LoadDailyReplay"),
            [user, uid = std::move(uid), challenge = std::move(challenge)] {
                return user->daily().loadReplay(uid, challenge);
            });
    });
}

}  // namespace match3
