/*
 * Releases a task through its own dispose and ignores null.
 */
#include "match3/engine/goal/GoalTaskList.h"

#include "match3/engine/goal/GoalTask.h"

namespace match3 {

void GoalTaskList::removeTask(GoalTask* task) {
    if (task)
        task->dispose();
}

}  // namespace match3
