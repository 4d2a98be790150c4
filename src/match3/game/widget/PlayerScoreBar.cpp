/*
 * Passes one side's scores to its Lua table and keeps the node its pickups fly to. The constructor
 * reads that node once, and adding and resetting both go through call, which restores the stack
 * height on every way out. After dispose the table is null, so call returns before it touches Lua.
 */
#include "match3/game/widget/PlayerScoreBar.h"

#include "lua/LuaError.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "shell/display/LuaDisplayTypes.h"

namespace match3 {

PlayerScoreBar::PlayerScoreBar(std::shared_ptr<kestrel::LuaReference> table)
    : table_(std::move(table)) {
    // With no valid table the target stays null and every later call returns early.
    if (!table_ || !table_->isValid())
        return;
    kestrel::LuaState& lua = table_->getLua();
    const int top = lua.getTop();
    try {
        table_->push(lua);
        lua.getField(-1, "pickupTarget");
        if (!lua.isNil(-1)) {
            // Only a display object's handle: the constructor runs outside any protected call,
            // where indexing another value would not be caught.
            kestrel::DisplayObject* node = kestrel::LuaDisplayTypes::ToHandleNode(lua, -1);
            if (!node)
                throw kestrel::LuaError(kestrel::LuaError::Runtime,
                                        "expected value of type kestrel::DisplayObject but got " +
                                            lua.getExtendedTypeName(-1));
            target_ = node;
        }
    } catch (...) {
        lua.setTop(top);
        throw;
    }
    lua.setTop(top);
}

PlayerScoreBar::~PlayerScoreBar() {
    dispose();
}

// The pickup itself is ignored; only its score reaches the script.
void PlayerScoreBar::addScoreFromPickup(PickupInstance*, int32_t score) {
    addScore(score);
}

void PlayerScoreBar::addScore(int32_t score) {
    call("add_score", AddContext, score);
}

void PlayerScoreBar::resetScore(int32_t score) {
    call("reset_score", ResetContext, score);
}

void PlayerScoreBar::call(const char* key, const char* context, int32_t score) {
    if (!table_ || !table_->isValid())
        return;
    kestrel::LuaState& lua = table_->getLua();
    const int top = lua.getTop();
    try {
        table_->push(lua);
        // The function must lie directly below its one argument for pcall(1, 0). The table beneath
        // them is removed by setTop.
        lua.getField(-1, key);
        lua.pushNumber(score);
        lua.pcall(1, 0, context);
    } catch (...) {
        lua.setTop(top);
        throw;
    }
    lua.setTop(top);
}

void PlayerScoreBar::dispose() {
    target_ = nullptr;
    if (table_)
        table_->dispose();
    table_ = nullptr;
}

}  // namespace match3
