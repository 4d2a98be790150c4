#pragma once
// What the networks' Lua modules share: the argument readers, the waits for a login (whose
// account becomes the model's current one), for an account of a profile login and for plain
// values, and the display profile of a network profile.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/Value.h"
#include "lua/LuaInterfaces.h"
#include "lua/LuaState.h"
#include "promise/Promise.h"

namespace match3 {

struct HostEmbed;
class GameModel;
class PlayerStateSnapshot;
class SocialProfile;
class UserState;

namespace netmodule {

inline kestrel::LuaFunctionPtr Fn(kestrel::LuaFunction::Body body) {
    return kestrel::LuaFunction::Make(std::move(body));
}

// The network's manager while it has a connection here; null otherwise.
template <class Manager>
Manager* AvailableManager() {
    Manager* manager = Manager::Instance();
    return manager && manager->isAvailable() ? manager : nullptr;
}

// The same, or the Lua error "<where>: <noConnection>".
template <class Manager>
Manager& RequireManager(kestrel::LuaState& lua, const std::string& where,
                        const char* noConnection) {
    Manager* manager = AvailableManager<Manager>();
    if (!manager)
        lua.error(where + ": " + noConnection);
    return *manager;
}

// The host's connection as the network's page connection, or the Lua error "<where>: the game
// does not run on the <network> page".
template <class Page, class Connection>
Page& RequirePage(kestrel::LuaState& lua, Connection* connection, const std::string& where,
                  const char* network) {
    auto* page = dynamic_cast<Page*>(connection);
    if (!page)
        lua.error(where + ": the game does not run on the " + network + " page");
    return *page;
}

// A number argument as an integer: the fraction dropped, wrapped at 32 bits (NaN is 0).
int32_t ToInt32(double number);
// The argument as text (a number gives its text); nil or missing gives the empty text, another
// value raises "<where>: argument <idx> must be a text, not <type>".
std::string Text(kestrel::LuaState& lua, int idx, const std::string& where);

// The profile argument of `function` of the module: nil raises "<module>.<function>: expected
// a <type> profile, got nil", another value the Lua bridge's type error.
template <class Profile>
std::shared_ptr<Profile> ProfileArg(kestrel::LuaState& lua, int idx, const std::string& where) {
    auto profile = lua.toUserdataObjectAs<Profile>(idx, Profile::ClassName);
    if (!profile)
        lua.error(where + ": expected a " + Profile::ClassName + " profile, got nil");
    return profile;
}

// The account a login promise yielded (UserFlow::AccountValue), null for none.
std::shared_ptr<UserState> AccountIn(const kestrel::Value& value);

// The game model of the module; raises "<where>: there is no game model" without one.
GameModel& ModelOf(kestrel::LuaState& lua, GameModel* model, const std::string& where);

// Waits for a login flow: its account (or none) becomes the model's current account and the
// coroutine resumes with true and whether there is one.
int WaitLogin(kestrel::LuaState& lua, const std::string& where, GameModel& model,
              std::function<kestrel::PromisePtr()> flow);
// Waits for a profile login (UserLoader): resumes with true and the account object, nil
// for none.
int WaitAccount(kestrel::LuaState& lua, const std::string& where,
                std::function<kestrel::PromisePtr()> login);
// Waits for the promise and resumes with its value as it is.
int WaitValue(kestrel::LuaState& lua, const std::string& where,
              std::function<kestrel::PromisePtr()> start);

// The display profile of the network profile, nil for none.
void PushDisplayProfile(kestrel::LuaState& lua, GameModel* model, const SocialProfile* profile);

// Logs the outcome of a push settings promise under the sender.
void LogNotifications(const kestrel::PromisePtr& settings, const char* sender);

// The run is the Android application (the host session's target).
bool OnAndroid();
// The run is on the portal of this embed.
bool EmbeddedIn(const HostEmbed& embed);

// The page call's answer (a promise when the page answers later); raises "<where>: there is
// no page bridge" outside a web page.
kestrel::Value PageCall(kestrel::LuaState& lua, const std::string& where, const std::string& call,
                        const kestrel::ValueArray& args = {});
// Raises "<where>: there is no page bridge" outside a web page.
void NeedBridge(kestrel::LuaState& lua, const std::string& where);
// A page call whose answer the caller waits for: the page's answer, at once or later. A
// call the page fails rejects with the page's reason.
int WaitPageCall(kestrel::LuaState& lua, const std::string& where, const std::string& call,
                 const kestrel::ValueArray& args = {});
// Waits for a merge flow with a snapshot of the current account's save: its account becomes
// current. Without a current account it resumes with false and "no active user".
int WaitMerge(kestrel::LuaState& lua, const std::string& where, GameModel& model,
              std::function<kestrel::PromisePtr(const std::shared_ptr<PlayerStateSnapshot>&)> flow);

}  // namespace netmodule
}  // namespace match3
