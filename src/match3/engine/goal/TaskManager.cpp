/*
 * Files goals, padlocks, drills and tracked types with three goal watchers and four counters, and
 * passes events and queries on to them. Goals count in the primary, has-goal and all counters,
 * padlocks and drills in the secondary and all ones, and tracked types in has-goal and secondary,
 * with no watcher behind them. Events and growth reach goals first, then padlocks, then drills.
 * Each unregister call mirrors its register call.
 */
#include "match3/engine/goal/TaskManager.h"

#include <algorithm>

#include "match3/engine/goal/GoalEvent.h"
#include "match3/engine/goal/task/ITaskObject.h"

namespace match3 {

void TaskManager::registerGoal(ITaskObject* task) {
    watcherGoals_.registerTask(task);
    counterPrimary_.registerCounter(task->getTaskType());
    counterHasGoal_.registerCounter(task->getTaskType());
    counterAll_.registerCounter(task->getTaskType());
}

// Call it once per registration. The watcher skips a task it does not hold, but the counters go by
// type: with two goals sharing a type, removing the first one twice would take away the other's
// entry.
void TaskManager::unregisterGoal(ITaskObject* task) {
    watcherGoals_.unregisterTask(task);
    counterPrimary_.unregisterCounter(task->getTaskType());
    counterHasGoal_.unregisterCounter(task->getTaskType());
    counterAll_.unregisterCounter(task->getTaskType());
}

void TaskManager::registerPadlock(ITaskObject* task) {
    watcherPadlocks_.registerTask(task);
    padlocks_.push_back(task);
    counterSecondary_.registerCounter(task->getTaskType());
    counterAll_.registerCounter(task->getTaskType());
}

void TaskManager::unregisterPadlock(ITaskObject* task) {
    watcherPadlocks_.unregisterTask(task);
    auto it = std::find(padlocks_.begin(), padlocks_.end(), task);
    if (it != padlocks_.end())
        padlocks_.erase(it);
    counterSecondary_.unregisterCounter(task->getTaskType());
    counterAll_.unregisterCounter(task->getTaskType());
}

void TaskManager::registerDrill(ITaskObject* task) {
    watcherDrills_.registerTask(task);
    counterSecondary_.registerCounter(task->getTaskType());
    counterAll_.registerCounter(task->getTaskType());
}

void TaskManager::unregisterDrill(ITaskObject* task) {
    watcherDrills_.unregisterTask(task);
    counterSecondary_.unregisterCounter(task->getTaskType());
    counterAll_.unregisterCounter(task->getTaskType());
}

void TaskManager::registerTracking(TaskType* type) {
    counterHasGoal_.registerCounter(type);
    counterSecondary_.registerCounter(type);
}

void TaskManager::unregisterTracking(TaskType* type) {
    counterHasGoal_.unregisterCounter(type);
    counterSecondary_.unregisterCounter(type);
}

void TaskManager::dispatchEvent(GoalEvent& event) {
    watcherGoals_.raise(event);
    // Without this, a first-consumer padlock watcher would stop after its first entry even if that
    // entry ignored the event. The flag is not cleared after the drills.
    event.consumed = false;
    watcherPadlocks_.raise(event);
    event.consumed = false;
    watcherDrills_.raise(event);
}

void TaskManager::onCoverGrowsForTask(const Cover* cover) {
    watcherGoals_.onCoverGrowsForTask(cover);
    watcherPadlocks_.onCoverGrowsForTask(cover);
    watcherDrills_.onCoverGrowsForTask(cover);
}

void TaskManager::onTileGrowsForTask(const Tile* tile) {
    watcherGoals_.onTileGrowsForTask(tile);
    watcherPadlocks_.onTileGrowsForTask(tile);
    watcherDrills_.onTileGrowsForTask(tile);
}

bool TaskManager::hasTask(std::string_view taskId) const {
    return watcherGoals_.hasTask(taskId) || watcherPadlocks_.hasTask(taskId) ||
           watcherDrills_.hasTask(taskId);
}

bool TaskManager::hasIncompleteTask(std::string_view taskId) const {
    return watcherGoals_.hasIncompleteTask(taskId) || watcherPadlocks_.hasIncompleteTask(taskId) ||
           watcherDrills_.hasIncompleteTask(taskId);
}

// This also drops the tracked types, which must be registered again to be counted; the tasks are
// not disposed of here.
void TaskManager::reset() {
    watcherGoals_.reset();
    watcherPadlocks_.reset();
    watcherDrills_.reset();
    counterHasGoal_.reset();
    counterPrimary_.reset();
    counterSecondary_.reset();
    counterAll_.reset();
    padlocks_.clear();
}

}  // namespace match3
