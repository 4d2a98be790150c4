/*
 * A script function is held as a reference and called with an event name and one payload, nil
 * where there is no result. The ready event keeps the reference for the outcome still to come,
 * while a finish or a yield gives it up. After that, or when nil was passed at construction,
 * further events do nothing.
 */
#include "match3/game/result/LuaGameResultHandler.h"

#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/game/lua/LuaGameModule.h"

namespace match3 {

LuaGameResultHandler::LuaGameResultHandler(kestrel::LuaState& lua, int index) {
    if (lua.isNil(index))
        return;
    // Bound to the main thread: the calling coroutine may be gone when the result comes.
    kestrel::LuaState& main = lua.getMainThread();
    // The copy goes on the calling stack first, because xmove takes its value from there; on the
    // main thread it is already in place.
    lua.pushValue(index);
    if (&main != &lua)
        lua.xmove(main, 1);
    function_ = main.toReference(-1);
    main.pop(1);
}

LuaGameResultHandler::~LuaGameResultHandler() {
    dispose();
}

// Moving the pointer out first makes a second call, such as the destructor's, find nothing.
void LuaGameResultHandler::dispose() {
    if (auto function = std::move(function_))
        function->dispose();
}

template <class Push>
void LuaGameResultHandler::call(const char* event, Push push, bool release) {
    if (!function_)
        return;
    // Released before the call, so a function that ends the match again reaches nothing.
    std::shared_ptr<kestrel::LuaReference> function = function_;
    if (release)
        function_.reset();
    if (function->isValid()) {
        kestrel::LuaState& lua = function->getLua();
        // The push callback must leave exactly one value, as pcall takes two arguments. Restoring
        // the top then drops whatever a failed call left behind.
        const int top = lua.getTop();
        function->push(lua);
        lua.pushString(event);
        push(lua);
        lua.pcall(2, 0, Context);
        lua.setTop(top);
    }
    // The local pointer kept the reference usable during the call; only now is it disposed of.
    if (release)
        function->dispose();
}

void LuaGameResultHandler::onReadyToFinish() {
    call(
        "ready_to_finish", [](kestrel::LuaState& lua) { lua.pushNil(); }, false);
}

void LuaGameResultHandler::onMatchFinishedPVE(const GameResultPVEData& result) {
    call(
        "finished", [&result](kestrel::LuaState& lua) { LuaGameModule::PushResult(lua, result); },
        true);
}

void LuaGameResultHandler::onMatchFinishedPVP(const GameResultPVPData& result) {
    call(
        "finished", [&result](kestrel::LuaState& lua) { LuaGameModule::PushResult(lua, result); },
        true);
}

void LuaGameResultHandler::onMatchYielded() {
    call(
        "yielded", [](kestrel::LuaState& lua) { lua.pushNil(); }, true);
}

}  // namespace match3
