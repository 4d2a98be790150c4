/*
 * Connects the info panel, a Lua table, with the engine's display calls. The constructor reads the
 * panel's three fields once and keeps "mine" and "their" inside score bars and "tasks" as a
 * reference to a widget. After that, numbers such as the moves count go to the panel's functions
 * through call, while goal events go straight to the task widget without passing through Lua here.
 * After dispose both routes do nothing, but the two bars still exist.
 */
#include "match3/game/widget/GameInfo.h"

#include <string>

#include "lua/LuaError.h"
#include "lua/LuaReference.h"
#include "lua/LuaState.h"
#include "match3/game/widget/TaskIcon.h"
#include "shell/display/LuaDisplayTypes.h"

namespace match3 {

namespace {

// The field of the panel on top of the stack as a reference; none for nil.
std::shared_ptr<kestrel::LuaReference> TableField(kestrel::LuaState& lua, const char* key) {
    // The index -1 is relative, so the panel must be on top when this runs. The single pop below
    // serves nil and table alike and leaves the panel on top again for the next lookup. On the
    // type error the value stays on the stack, and the constructor's catch removes it.
    lua.getField(-1, key);
    std::shared_ptr<kestrel::LuaReference> ref;
    if (!lua.isNil(-1)) {
        if (!lua.isTable(-1))
            throw kestrel::LuaError(kestrel::LuaError::Runtime,
                                    std::string("expected a table for the info panel's \"") + key +
                                        "\" but got " + lua.getExtendedTypeName(-1));
        ref = lua.toReference(-1);
    }
    lua.pop();
    return ref;
}

}  // namespace

GameInfo::GameInfo(std::shared_ptr<kestrel::LuaReference> panel) : panel_(std::move(panel)) {
    std::shared_ptr<kestrel::LuaReference> mine, their;
    if (panel_ && panel_->isValid()) {
        kestrel::LuaState& lua = panel_->getLua();
        const int top = lua.getTop();
        try {
            panel_->push(lua);
            mine = TableField(lua, SideMine);
            their = TableField(lua, SideTheir);
            lua.getField(-1, "tasks");
            if (!lua.isNil(-1)) {
                // The cast of a null node is null too, so a value that is no display handle and a
                // handle of another kind of node end in the same error.
                auto* widget =
                    dynamic_cast<TaskInfoWidget*>(kestrel::LuaDisplayTypes::ToHandleNode(lua, -1));
                if (!widget)
                    throw kestrel::LuaError(
                        kestrel::LuaError::Runtime,
                        "expected value of type match3::TaskInfoWidget but got " +
                            lua.getExtendedTypeName(-1));
                tasks_ = widget;
            }
        } catch (...) {
            // The stack returns to the height it had on entry before the error travels on, so the
            // caller finds none of the panel's values left on it.
            lua.setTop(top);
            throw;
        }
        lua.setTop(top);
    }
    // Both bars are made even when the panel is null or lacks the field, and dispose does not
    // reset the pointers. This is why mineBar, theirBar and getScoreBar can dereference them
    // without a check.
    mine_ = std::make_unique<PlayerScoreBar>(std::move(mine));
    their_ = std::make_unique<PlayerScoreBar>(std::move(their));
}

GameInfo::~GameInfo() {
    dispose();
}

// Calls one function of the panel. The push callback must push exactly nargs values, because pcall
// finds the function just below them. With a height of 5 on entry and one argument, the panel is
// at 6, the function at 7 and the argument at 8; setTop(5) then drops whatever remains.
template <class Push>
void GameInfo::call(const char* key, const char* context, int nargs, Push push) {
    if (!panel_ || !panel_->isValid())
        return;
    kestrel::LuaState& lua = panel_->getLua();
    const int top = lua.getTop();
    try {
        panel_->push(lua);
        lua.getField(-1, key);
        push(lua);
        lua.pcall(nargs, 0, context);
    } catch (...) {
        lua.setTop(top);
        throw;
    }
    lua.setTop(top);
}

void GameInfo::setAhead(int32_t ahead) {
    call("set_ahead", AheadContext, 1, [ahead](kestrel::LuaState& lua) { lua.pushNumber(ahead); });
}

void GameInfo::setUndoAvailability(UndoState state, int32_t count) {
    call("set_undo_status", UndoContext, 2, [state, count](kestrel::LuaState& lua) {
        // The push order is the script's argument order: the state's id first, then the count.
        lua.pushString(std::string(UndoStateId(state)));
        lua.pushNumber(count);
    });
}

void GameInfo::setMovesCount(int32_t movesLeft) {
    call("set_moves_count", MovesContext, 1,
         [movesLeft](kestrel::LuaState& lua) { lua.pushNumber(movesLeft); });
}

PlayerScoreBar& GameInfo::getScoreBar(std::string_view side) {
    return side == SideMine ? *mine_ : *their_;
}

// The scripts own the widget and may dispose it while this object still holds its reference, so
// this and the goal events below test disposed() as well as null before each call.
void GameInfo::loadTasks(Match3Engine& engine, GoalTaskList& tasks) {
    if (tasks_ && !tasks_->disposed())
        tasks_->loadTasks(engine, tasks);
}

void GameInfo::onTaskAdded(GoalTask& task) {
    if (tasks_ && !tasks_->disposed())
        tasks_->onTaskAdded(task);
}

void GameInfo::onTaskRemoved(GoalTask& task) {
    if (tasks_ && !tasks_->disposed())
        tasks_->onTaskRemoved(task);
}

void GameInfo::onTaskProgress(GoalTask& task, double delay) {
    if (tasks_ && !tasks_->disposed())
        tasks_->onTaskProgress(task, delay);
}

void GameInfo::onTaskTargetChanged(GoalTask& task) {
    if (tasks_ && !tasks_->disposed())
        tasks_->onTaskTargetChanged(task);
}

void GameInfo::onTaskCompletableChanged(GoalTask& task) {
    if (tasks_ && !tasks_->disposed())
        tasks_->onTaskCompletableChanged(task);
}

// Gives null when there is no live widget and also when the widget has no icon for the task, so
// callers must expect null.
kestrel::DisplayObject* GameInfo::goalIcon(const GoalTask& task) const {
    if (!tasks_ || tasks_->disposed())
        return nullptr;
    TaskIcon* icon = tasks_->iconOf(task);
    return icon ? icon->root() : nullptr;
}

// May run twice, once by an explicit call and again from the destructor: the second run finds the
// panel reference null and the bars already emptied.
void GameInfo::dispose() {
    if (mine_)
        mine_->dispose();
    if (their_)
        their_->dispose();
    if (panel_)
        panel_->dispose();
    panel_ = nullptr;
    tasks_ = nullptr;
}

}  // namespace match3
