/*
 * Looks up the task type, answers false for an unknown id, and otherwise appends a task that
 * starts at zero units with needRemove false.
 */
#include "match3/engine/goal/task/GoalTaskSetup.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"

namespace match3 {

bool GoalTaskSetup::addGoalTask(std::string_view typeId, int32_t target) {
    TaskType* type = TaskTypeRegistry::Get(typeId);
    if (!type)
        return false;
    engine_.taskList().addTask(GoalTask::Make(type, target, 0, false));
    return true;
}

}  // namespace match3
