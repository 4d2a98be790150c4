/*
 * Carries the match screen's requests to functions supplied by a script and brings the answers
 * back. The constructor takes the functions out of the script's table; the requests then go
 * through CallScriptFunction, which restores the Lua stack and answers false when the function
 * could not run. Two requests hand the script a function it may call after the request has
 * returned, and a shared Answer lets the first call through and ignores later ones. If such a
 * request fails unanswered, the fallback is taken here, a cancel or an immediate start, so the
 * match is not left waiting.
 */
#include "match3/game/screen/LuaGameScreenCallback.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "data/Value.h"
#include "log/Logger.h"
#include "lua/LuaInterfaces.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/engine/prelevel/PrelevelBoost.h"
#include "shell/display/LuaDisplayTypes.h"

namespace match3 {

namespace {

constexpr const char* LogSender = "lua";

void PushText(kestrel::LuaState& lua, std::string_view text) {
    lua.pushString(std::optional<std::string>(std::string(text)));
}

void Release(std::shared_ptr<kestrel::LuaReference>& ref) {
    if (ref)
        ref->dispose();
    ref = nullptr;
}

// What the functions handed to the script share with their dialog: whether it was answered.
struct Answer {
    bool given = false;
};

}  // namespace

std::shared_ptr<kestrel::LuaReference> KeepScriptFunction(kestrel::LuaState& lua, int idx,
                                                          const std::string& key) {
    const int table = lua.getAbsIndex(idx);
    lua.getField(table, key);
    std::shared_ptr<kestrel::LuaReference> ref = lua.toReference(-1);
    // The value is popped again, which leaves the table on top, so the constructor can go on
    // reading from index -1.
    lua.pop();
    return ref;
}

bool CallScriptFunction(const std::shared_ptr<kestrel::LuaReference>& function,
                        const std::string& label,
                        const std::function<int(kestrel::LuaState&)>& push,
                        const std::function<void(kestrel::LuaState&)>& read) {
    // The validity check must come before getLua: the state is reached only through a reference
    // whose context still lives.
    if (!function || !function->isValid())
        return false;
    kestrel::LuaState& lua = function->getLua();
    const int top = lua.getTop();
    bool ran = false;
    try {
        function->push(lua);
        const int nargs = push ? push(lua) : 0;
        // A result is asked for only when a reader was given, so read finds its one value on top.
        ran = lua.pcall(nargs, read ? 1 : 0, label) >= 0;
        // A failed call leaves no result: nothing is read then.
        if (ran && read)
            read(lua);
    } catch (...) {
        // push and read are native code and may throw; the stack is put back before the exception
        // goes on.
        lua.setTop(top);
        throw;
    }
    lua.setTop(top);
    return ran;
}

LuaGameScreenCallback::LuaGameScreenCallback(kestrel::LuaState& lua,
                                             std::shared_ptr<kestrel::LuaReference> table,
                                             WidgetPusher pushWidget)
    : pushWidget_(std::move(pushWidget)) {
    if (!table)
        throw std::invalid_argument("LuaGameScreenCallback needs the scripts' callback table");
    if (!pushWidget_)
        throw std::invalid_argument("LuaGameScreenCallback needs the push of a field widget");
    const int top = lua.getTop();
    try {
        table->push(lua);
        showTutorial_ = KeepScriptFunction(lua, -1, "showTutorial");
        showSkipTutorial_ = KeepScriptFunction(lua, -1, "showSkipTutorial");
        showHint_ = KeepScriptFunction(lua, -1, "showHint");
        showBuyMoves_ = KeepScriptFunction(lua, -1, "showBuyMoves");
        shootPrelevelBoost_ = KeepScriptFunction(lua, -1, "shootPrelevelBoost");
        hidePrelevelBoost_ = KeepScriptFunction(lua, -1, "hidePrelevelBoost");
        onPrelevelBoostersStart_ = KeepScriptFunction(lua, -1, "onPrelevelBoostersStart");
    } catch (...) {
        lua.setTop(top);
        throw;
    }
    lua.setTop(top);
    // Released only once all seven functions are held by references of their own; an exception
    // above leaves the table undisposed.
    table->dispose();
}

// Afterwards each request behaves as a failed call: buying moves is canceled, the boosts start at
// once and a shot has no delay. A second dispose finds null references and does nothing.
void LuaGameScreenCallback::dispose() {
    Release(showTutorial_);
    Release(showSkipTutorial_);
    Release(showHint_);
    Release(showBuyMoves_);
    Release(shootPrelevelBoost_);
    Release(hidePrelevelBoost_);
    Release(onPrelevelBoostersStart_);
}

void LuaGameScreenCallback::showTutorial(std::string_view symbol, std::string_view text) {
    // Protected, as every call here: the dialog is asked for from a level script's report
    // inside the engine's step.
    CallScriptFunction(showTutorial_, "show tutorial", [&](kestrel::LuaState& lua) {
        PushText(lua, symbol);
        PushText(lua, text);
        return 2;
    });
}

void LuaGameScreenCallback::showSkipTutorial(bool active) {
    CallScriptFunction(showSkipTutorial_, "show skip tutorial", [active](kestrel::LuaState& lua) {
        lua.pushBoolean(active);
        return 1;
    });
}

void LuaGameScreenCallback::showHint(const std::string& hintId, kestrel::DisplayObject* first,
                                     kestrel::DisplayObject* second, bool skippable) {
    CallScriptFunction(showHint_, "show_hint", [&](kestrel::LuaState& lua) {
        // An empty id still takes the first place as nil, so the other three arguments keep their
        // positions.
        if (hintId.empty())
            lua.pushNil();
        else
            PushText(lua, hintId);
        kestrel::LuaDisplayTypes::Push(lua, first);
        kestrel::LuaDisplayTypes::Push(lua, second);
        lua.pushBoolean(skippable);
        return 4;
    });
}

void LuaGameScreenCallback::showBuyMoves(std::function<void(int32_t)> bought,
                                         std::function<void()> canceled) {
    auto answer = std::make_shared<Answer>();
    // canceled is copied, not moved, because the failure path below needs it too.
    auto respond = kestrel::LuaFunction::Make([answer, bought = std::move(bought),
                                               canceled](kestrel::LuaState& lua) {
        const bool buy = lua.toBoolean(1);
        if (answer->given) {
            kestrel::Log.warning(LogSender,
                                 "The buy-moves function given to showBuyMoves was called "
                                 "again after its dialog was answered; ignored");
            return 0;
        }
        if (!buy) {
            // Marked before the callback, here and in the other branches, so a further call made
            // from inside it is ignored.
            answer->given = true;
            canceled();
            return 0;
        }
        const double count = lua.toNumber(2);
        answer->given = true;
        // Anything less than one move, or no finite count, is no purchase: the field
        // must not wait for a second answer that may never come. A huge count is cut to
        // what the move counter holds.
        if (!std::isfinite(count) || count < 1) {
            kestrel::Log.warning(LogSender,
                                 "The buy-moves function given to showBuyMoves bought "
                                 "$(count) moves: a purchase adds 1 or more; taken as a "
                                 "cancel",
                                 kestrel::Record{{"count", count}});
            canceled();
            return 0;
        }
        // 5.9 buys 5 moves and 3000000000 buys 2147483647. The limit must precede the cast,
        // because converting a double outside the range of int32_t is undefined.
        const double whole =
            std::min(std::trunc(count), static_cast<double>(std::numeric_limits<int32_t>::max()));
        bought(static_cast<int32_t>(whole));
        return 0;
    });
    const bool ran =
        CallScriptFunction(showBuyMoves_, "buy moves", [&respond](kestrel::LuaState& lua) {
            lua.pushCFunction(respond);
            return 1;
        });
    // No dialog is shown by a script that failed before answering: the field must not wait.
    if (!ran && !answer->given) {
        answer->given = true;
        canceled();
    }
}

double LuaGameScreenCallback::shootPrelevelBooster(IGameFieldWidget& widget,
                                                   const PrelevelBoost& boost, double x, double y) {
    // Stays 0 unless the reader finds a usable value. The lambdas can capture locals by reference
    // because both run before CallScriptFunction returns.
    double delay = 0;
    CallScriptFunction(
        shootPrelevelBoost_, "shoot booster",
        [&](kestrel::LuaState& lua) {
            pushWidget_(lua, widget);
            PushText(lua, boost.id());
            lua.pushNumber(x);
            lua.pushNumber(y);
            return 4;
        },
        [&delay](kestrel::LuaState& lua) {
            // Only a real Lua number counts: the string "1.5" leaves the delay at 0, though Lua
            // itself could convert it.
            if (lua.getTypeName(-1) != "number")
                return;
            const double seconds = lua.toNumber(-1);
            // No delay rather than a shot that never lands or lands before it was fired.
            if (std::isfinite(seconds) && seconds >= 0)
                delay = seconds;
        });
    return delay;
}

void LuaGameScreenCallback::onPrelevelBoostersStart(std::function<void()> start) {
    auto answer = std::make_shared<Answer>();
    // The script's call and the failure path both start the boosts through here. The mark is set
    // before start, so a call from within it is ignored.
    auto begin = [answer, start = std::move(start)] {
        answer->given = true;
        start();
    };
    auto respond = kestrel::LuaFunction::Make([answer, begin](kestrel::LuaState&) {
        if (answer->given) {
            kestrel::Log.warning(LogSender,
                                 "The start function given to onPrelevelBoostersStart was "
                                 "called again after the boosts started; ignored");
            return 0;
        }
        begin();
        return 0;
    });
    const bool ran = CallScriptFunction(onPrelevelBoostersStart_, "prelevel boosters start",
                                        [&respond](kestrel::LuaState& lua) {
                                            lua.pushCFunction(respond);
                                            return 1;
                                        });
    // The boosts must not wait on a script that failed before starting them.
    if (!ran && !answer->given)
        begin();
}

void LuaGameScreenCallback::hidePrelevelBoosters() {
    // No arguments and no reader; a failure needs no fallback, because nothing here waits for an
    // answer.
    CallScriptFunction(hidePrelevelBoost_, "hide boosters", {});
}

}  // namespace match3
