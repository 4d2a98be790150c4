#include "match3/game/undo/UndoProviders.h"

#include <cmath>
#include <utility>

#include "lua/LuaInterfaces.h"
#include "lua/LuaState.h"

namespace match3 {

namespace {

// Calls the global with no arguments and one result, protected; false (the stack as it was)
// when the call raised. The result is left on the stack otherwise.
bool CallGlobal(kestrel::LuaState& lua, const char* name, const char* context) {
    lua.getGlobal(name);
    return lua.pcall(0, 1, context) >= 0;
}

// Restores the stack on every path.
struct KeepTop {
    explicit KeepTop(kestrel::LuaState& lua) : lua(lua), top(lua.getTop()) {}
    ~KeepTop() { lua.setTop(top); }
    kestrel::LuaState& lua;
    int top;
};

}  // namespace

PlayerUndoProvider::PlayerUndoProvider(kestrel::LuaState* lua, std::function<void()> update)
    : lua_(lua), update_(std::make_shared<std::function<void()>>(std::move(update))) {}

void PlayerUndoProvider::dispose() {
    // The scripts may keep the purchase's function: it does nothing from now on.
    *update_ = nullptr;
}

int32_t PlayerUndoProvider::getCount() {
    if (!lua_)
        return 0;
    KeepTop keep(*lua_);
    if (!CallGlobal(*lua_, "GetUndoCount", "get undo count") || !lua_->isNumber(-1))
        return 0;
    const double value = std::trunc(lua_->toNumber(-1));
    // Out of range (or not a number) is no count at all.
    return value >= 0 && value <= 2147483647.0 ? static_cast<int32_t>(value) : 0;
}

UndoState PlayerUndoProvider::getState() {
    if (!lua_)
        return UndoState::Buyable;
    KeepTop keep(*lua_);
    return CallGlobal(*lua_, "HasUndo", "has undo") && lua_->toBoolean(-1) ? UndoState::Ready
                                                                           : UndoState::Buyable;
}

std::string PlayerUndoProvider::spendUndo() {
    if (!lua_)
        return {};
    KeepTop keep(*lua_);
    if (!CallGlobal(*lua_, "SpendUndo", "spend undo") || !lua_->isString(-1))
        return {};
    return lua_->toString(-1).value_or("");
}

void PlayerUndoProvider::buyUndo() {
    if (!lua_)
        return;
    KeepTop keep(*lua_);
    lua_->getGlobal("OpenBuyUndo");
    std::weak_ptr<std::function<void()>> update = update_;
    lua_->pushCFunction([update](kestrel::LuaState&) {
        if (auto held = update.lock())
            if (*held)
                (*held)();
        return 0;
    });
    lua_->pcall(1, 0, "open buy undo");
}

std::string TutorialUndoProvider::spendUndo() {
    if (lua_) {
        KeepTop keep(*lua_);
        lua_->getGlobal("SpendTutorialUndo");
        lua_->pcall(0, 0, "spend undo");
    }
    used_ = true;
    return "tutorial";
}

}  // namespace match3
