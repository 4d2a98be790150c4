/*
 * Answers the registered type names of the script-held match objects and guards the lifetimes
 * behind them. The controller unhooks its drivers' bots from the fields, a goal task handle
 * detects a reused pool slot, and a goal icon is released once.
 */
#include "match3/game/lua/LuaMatchObjects.h"

#include "match3/engine/goal/task/GoalTask.h"
#include "match3/game/field/GameField.h"
#include "match3/game/lua/LuaGameModule.h"
#include "match3/game/opponent/Match3Controllers.h"
#include "utils/FreeList.h"

namespace match3 {

// The body runs before the members are destroyed, so drivers and fields are both still there to
// compare. A field pointing at some other bot keeps it.
LuaScreenController::~LuaScreenController() {
    for (const auto& driver : {mineDriver, theirDriver}) {
        auto* bots = dynamic_cast<BotMatch3Controller*>(driver.get());
        if (!bots || !bots->bot())
            continue;
        for (GameFieldWidget* widget : {primary.get(), secondary.get()}) {
            GameField* field = widget ? widget->gameField() : nullptr;
            if (field && field->bot() == bots->bot())
                field->setBot(nullptr);
        }
    }
}

std::string LuaScreenController::className() const {
    return LuaGameModule::GameScreenControllerType;
}

LuaGoalTask::LuaGoalTask(GoalTask* task)
    : task_(task), generation_(kestrel::FreeList<GoalTask>::generationOf(task)) {}

std::string LuaGoalTask::className() const {
    return LuaGameModule::GoalTaskType;
}

// The generation taken at construction is compared before the pointer is handed out, so callers
// must test for null on each use.
GoalTask* LuaGoalTask::get() const {
    return kestrel::FreeList<GoalTask>::generationOf(task_) == generation_ ? task_ : nullptr;
}

LuaTaskIcon::~LuaTaskIcon() {
    dispose();
}

std::string LuaTaskIcon::className() const {
    return LuaGameModule::TaskIconType;
}

// Emptying the member first makes a later call, the destructor's included, do nothing.
void LuaTaskIcon::dispose() {
    if (std::unique_ptr<TaskIcon> icon = std::move(icon_))
        icon->dispose();
}

std::string LuaGameResultPVE::className() const {
    return LuaGameModule::GameResultPVEDataType;
}

std::string LuaGameResultPVP::className() const {
    return LuaGameModule::GameResultPVPDataType;
}

}  // namespace match3
