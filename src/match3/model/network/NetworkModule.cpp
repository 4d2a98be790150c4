/*
 * Carries the steps that the networks' Lua modules have in common, from reading arguments to
 * waiting for promises. The login, merge, account and page waits shape a promise and end in the
 * same WaitFor; a merge is a login whose flow is first given a snapshot. Preconditions such as a
 * model or a page bridge raise a Lua error before the wait, whereas failures after it starts
 * become rejections. Only the login path writes to the model, and it first checks that the Lua
 * context is still there.
 */
#include "match3/model/network/NetworkModule.h"

#include <cmath>

#include "error/Error.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/UserProfile.h"
#include "match3/service/HostSession.h"
#include "match3/service/HostTarget.h"
#include "match3/service/jsapi/JSApi.h"
#include "match3/service/save/PlayerStateSnapshot.h"
#include "match3/service/save/Save.h"
#include "match3/service/user/UserFlow.h"
#include "match3/service/user/UserState.h"
#include "shell/modules/LuaWait.h"

namespace match3::netmodule {

using kestrel::PromisePtr;
using kestrel::Value;

int32_t ToInt32(double number) {
    // Infinities give 0 as well as NaN; fmod of either would be NaN, which has no defined
    // conversion to an integer.
    if (!std::isfinite(number))
        return 0;
    const double wrapped = std::fmod(std::trunc(number), 4294967296.0);
    // The remainder keeps the sign of the number, so a negative one is lifted into 0 to 4294967295
    // before the unsigned cast. For example -1.5 truncates to -1, becomes 4294967295 and ends as
    // -1, while 2147483648 ends as -2147483648.
    const int64_t whole = static_cast<int64_t>(wrapped < 0 ? wrapped + 4294967296.0 : wrapped);
    return static_cast<int32_t>(static_cast<uint32_t>(whole));
}

std::string Text(kestrel::LuaState& lua, int idx, const std::string& where) {
    if (lua.isNil(idx))
        return {};
    std::optional<std::string> text = lua.toString(idx);
    if (!text)
        lua.error(where + ": argument " + std::to_string(idx) + " must be a text, not " +
                  lua.getTypeName(idx));
    return *text;
}

// A value that is not an account object and an account without a user both come out as null, so
// callers have one case to test.
std::shared_ptr<UserState> AccountIn(const Value& value) {
    const auto account = value.objectAs<UserFlow::Account>();
    return account ? account->user : nullptr;
}

GameModel& ModelOf(kestrel::LuaState& lua, GameModel* model, const std::string& where) {
    if (!model)
        lua.error(where + ": there is no game model");
    return *model;
}

int WaitLogin(kestrel::LuaState& lua, const std::string& where, GameModel& model,
              std::function<PromisePtr()> flow) {
    GameModel* target = &model;
    // The model lives as long as the Lua context it was made with: a login that ends after
    // a reload has no model to make its account current in.
    std::weak_ptr<bool> alive = lua.getContext().aliveToken();
    return kestrel::luamodule::WaitFor(lua, where, [target, alive, flow = std::move(flow)] {
        return flow()->then([target, alive](const Value& result) {
            std::shared_ptr<UserState> user = AccountIn(result);
            // Tested before target is touched, because the pointer may dangle once the token has
            // expired. The account has no model to take it, so it is disposed of here.
            if (alive.expired()) {
                if (user)
                    user->dispose();
                return Value(kestrel::Promise::Reject("the game model is gone"));
            }
            // Read before the move below, which leaves user null.
            const bool some = user != nullptr;
            // Also called with null: a login that yields no account leaves the model without a
            // current one.
            target->setUser(std::move(user));
            return Value(some);
        });
    });
}

// Unlike WaitLogin this leaves the model's current account alone, so it needs neither the model
// nor the alive token.
int WaitAccount(kestrel::LuaState& lua, const std::string& where,
                std::function<PromisePtr()> login) {
    return kestrel::luamodule::WaitFor(lua, where, [login = std::move(login)] {
        return login()->then([](const Value& result) {
            const std::shared_ptr<kestrel::Object> object =
                LuaGameModelModule::UserStateObject(AccountIn(result));
            return object ? Value(object) : Value(nullptr);
        });
    });
}

int WaitValue(kestrel::LuaState& lua, const std::string& where, std::function<PromisePtr()> start) {
    return kestrel::luamodule::WaitFor(lua, where, std::move(start));
}

// Works without a model too, building the display profile straight from the network profile, so
// callers need no model check.
void PushDisplayProfile(kestrel::LuaState& lua, GameModel* model, const SocialProfile* profile) {
    std::shared_ptr<UserProfile> display =
        model ? model->profileOf(profile) : UserProfile::FromSocial(profile);
    if (display)
        lua.pushObject(display);
    else
        lua.pushNil();
}

void LogNotifications(const PromisePtr& settings, const char* sender) {
    // Both handlers return a plain value, so a failure ends in the log. The sender is kept as a
    // bare pointer until then and must be static text.
    settings->then(
        [sender](const Value&) {
            kestrel::Log.trace(sender, "Successfully configured notifications");
            return Value();
        },
        [sender](const Value& reason) {
            kestrel::Log.warning(sender, "Failed to configure notifications: $(err)",
                                 kestrel::Record{{"err", reason}});
            return Value();
        });
}

bool OnAndroid() {
    return HostSession::Instance().target == &HostTarget::AndroidApp;
}

bool EmbeddedIn(const HostEmbed& embed) {
    // Embeds are compared by address, so callers must pass the shared constant; a copy with equal
    // contents would not match.
    return HostSession::Instance().embedder == &embed;
}

void NeedBridge(kestrel::LuaState& lua, const std::string& where) {
    if (!JSApi::Instance())
        lua.error(where + ": there is no page bridge");
}

Value PageCall(kestrel::LuaState& lua, const std::string& where, const std::string& call,
               const kestrel::ValueArray& args) {
    JSApi* api = JSApi::Instance();
    if (!api)
        lua.error(where + ": there is no page bridge");
    // An exception from the page call is left to pass to the caller, whereas WaitPageCall turns it
    // into a rejection.
    return api->invoke(call, args);
}

int WaitPageCall(kestrel::LuaState& lua, const std::string& where, const std::string& call,
                 const kestrel::ValueArray& args) {
    JSApi* api = JSApi::Instance();
    if (!api)
        lua.error(where + ": there is no page bridge");
    // The name and arguments are copied, since the references may be gone when the function runs.
    return kestrel::luamodule::WaitFor(lua, where, [api, call, args]() -> PromisePtr {
        Value answer;
        try {
            answer = api->invoke(call, args);
        } catch (const std::exception& e) {
            // The call's name goes in front of the reason, as in "ya_ask_install_game: <reason>".
            return kestrel::Promise::Reject(Value::error(kestrel::Error(call + ": " + e.what())));
        }
        if (auto later = answer.objectAs<kestrel::Promise>())
            return later;
        return kestrel::Promise::Resolve(answer);
    });
}

int WaitMerge(kestrel::LuaState& lua, const std::string& where, GameModel& model,
              std::function<PromisePtr(const std::shared_ptr<PlayerStateSnapshot>&)> flow) {
    GameModel* target = &model;
    return WaitLogin(lua, where, model, [target, flow = std::move(flow)]() -> PromisePtr {
        UserState* user = target->currentUser();
        // A rejection skips the handler in WaitLogin, so the model's account is not replaced.
        if (!user)
            return kestrel::Promise::Reject("no active user");
        return flow(user->save().makeSnapshot());
    });
}

}  // namespace match3::netmodule
