#include "match3/game/lua/LuaMatchObjects.h"

#include "match3/engine/goal/task/GoalTask.h"
#include "match3/game/lua/LuaGameModule.h"
#include "utils/FreeList.h"

namespace match3 {

std::string LuaScreenController::className() const {
    return LuaGameModule::GameScreenControllerType;
}

LuaGoalTask::LuaGoalTask(GoalTask* task)
    : task_(task), generation_(kestrel::FreeList<GoalTask>::generationOf(task)) {}

std::string LuaGoalTask::className() const {
    return LuaGameModule::GoalTaskType;
}

GoalTask* LuaGoalTask::get() const {
    return kestrel::FreeList<GoalTask>::generationOf(task_) == generation_ ? task_ : nullptr;
}

LuaTaskIcon::~LuaTaskIcon() {
    dispose();
}

std::string LuaTaskIcon::className() const {
    return LuaGameModule::TaskIconType;
}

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
