/*
 * Turns C++ calls into calls of functions held in the scripts' Lua table. The named methods supply
 * a key, a log context and lambdas that push arguments or read a result, while call does the table
 * check, the stack bookkeeping and the protected call. The lambdas capture locals by reference,
 * which holds because call runs them before it returns.
 */
#include "match3/game/field/callback/GameFieldCallback.h"

#include "audio/AudioPlayback.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"

namespace match3 {

void GameFieldCallback::dispose() {
    if (table_)
        table_->dispose();
    // With the pointer gone, a second dispose does nothing and later calls return at once.
    table_ = nullptr;
}

void GameFieldCallback::call(const std::string& key, const std::string& context,
                             const std::function<int(kestrel::LuaState&)>& push,
                             const std::function<void(kestrel::LuaState&)>& read) {
    // The reference is shared through getLuaReference, so a table that is still set may no longer
    // be valid.
    if (!table_ || !table_->isValid())
        return;
    kestrel::LuaState& lua = table_->getLua();
    // Both ways out restore this height, so push and read need not balance the stack, even when
    // one of them throws.
    const int top = lua.getTop();
    try {
        table_->push(lua);
        lua.getField(-1, key);
        const int nargs = push ? push(lua) : 0;
        const int nresults = read ? 1 : 0;
        // A negative status means the call failed and left no result to read.
        if (lua.pcall(nargs, nresults, context) >= 0 && read)
            read(lua);
    } catch (...) {
        lua.setTop(top);
        throw;
    }
    lua.setTop(top);
}

void GameFieldCallback::finish(double extraTime) {
    call("finish", "field callback finish call", [extraTime](kestrel::LuaState& lua) {
        lua.pushNumber(extraTime);
        return 1;
    });
}

void GameFieldCallback::showGlobalEffect(const std::string& id) {
    // Kept, so that an effect calling it every round allocates no context text.
    static const std::string Key = "global_effect";
    static const std::string Context = "global_effect call";
    call(Key, Context, [&id](kestrel::LuaState& lua) {
        lua.pushString(id.c_str());
        return 1;
    });
}

void GameFieldCallback::submitTimings(const std::vector<int32_t>& timings) {
    call("submit_timings", "submit timings", [&timings](kestrel::LuaState& lua) {
        lua.createTable(static_cast<int>(timings.size()), 0);
        for (size_t i = 0; i < timings.size(); ++i) {
            lua.pushNumber(timings[i]);
            // Lua arrays start at 1: timings {120, 45} become [1] = 120 and [2] = 45. The table
            // lies at -2 because the number was just pushed above it.
            lua.rawSetIndex(-2, static_cast<int64_t>(i + 1));
        }
        return 1;
    });
}

const TutorialHintResult& GameFieldCallback::getTutorialHint(const std::string& id) {
    // Starting at None gives the return a valid target on every path where read does not run. A
    // pointer is used since a reference could not be set anew in the lambda.
    const TutorialHintResult* result = &TutorialHintResult::None;
    call(
        "get_tutorial_hint", "get_tutorial_hint",
        [&id](kestrel::LuaState& lua) {
            lua.pushString(id.c_str());
            return 1;
        },
        [&result](kestrel::LuaState& lua) {
            if (lua.isString(-1))
                result = &TutorialHintResult::Find(lua.toString(-1).value_or(""));
        });
    return *result;
}

void GameFieldCallback::recordSwapTutorial(const std::string& id) {
    if (id.empty())
        return;
    call("record_swap_tutorial", "record_swap_tutorial", [&id](kestrel::LuaState& lua) {
        lua.pushString(id.c_str());
        return 1;
    });
}

std::shared_ptr<kestrel::AudioPlayback> GameFieldCallback::playSound(const std::string& name) {
    std::shared_ptr<kestrel::AudioPlayback> playback;
    call(
        "play_sound", "play_sound",
        [&name](kestrel::LuaState& lua) {
            lua.pushString(name.c_str());
            return 1;
        },
        [&playback](kestrel::LuaState& lua) {
            // Anything else than a playback counts as none.
            if (lua.getTypeName(-1) == "userdata")
                playback =
                    std::dynamic_pointer_cast<kestrel::AudioPlayback>(lua.toUserdataObject(-1));
        });
    return playback;
}

void GameFieldCallback::onNonblockingMove() {
    // The empty push gives 0 arguments, and the default read asks for 0 results.
    call("on_nonblocking_move", "on_nonblocking_move", {});
}

}  // namespace match3
