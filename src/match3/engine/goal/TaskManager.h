#pragma once
// The field's routing table between the board and what counts: every goal event goes to the
// level goals (each watching goal sees it), then to the padlock tasks and then to the drill
// tasks (in each of these the first task whose type values it takes it). Growth of covers
// and tiles goes the same way, so targets can grow. Four goal counters answer how many goal
// items the board still holds for a set of task types.

#include <string_view>
#include <vector>

#include "match3/engine/goal/GoalCounter.h"
#include "match3/engine/goal/GoalWatcher.h"

namespace match3 {

class Cover;
class Field;
class GoalEvent;
class ITaskObject;
class TaskType;
class Tile;

class TaskManager {
public:
    explicit TaskManager(Field& field)
        : watcherGoals_(field, true), watcherPadlocks_(field, false), watcherDrills_(field, false) {}
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    void registerGoal(ITaskObject* task);
    void unregisterGoal(ITaskObject* task);
    void registerPadlock(ITaskObject* task);
    void unregisterPadlock(ITaskObject* task);
    void registerDrill(ITaskObject* task);
    void unregisterDrill(ITaskObject* task);
    // The task list's tracked types: has-goal and secondary counters only.
    void registerTracking(TaskType* type);
    void unregisterTracking(TaskType* type);

    // Goals first, then padlocks, then drills; consumption is cleared between them.
    void dispatchEvent(GoalEvent& event);
    void onCoverGrowsForTask(const Cover* cover);
    void onTileGrowsForTask(const Tile* tile);

    // Whether any of the three watchers holds a task of that type id (not completed).
    bool hasTask(std::string_view taskId) const;
    bool hasIncompleteTask(std::string_view taskId) const;
    bool hasPadlockTasks() const { return !padlocks_.empty(); }
    void reset();

    // Goal and tracked types.
    GoalCounter& counterHasGoal() { return counterHasGoal_; }
    // Goal, padlock and drill types; goal types only; padlock, drill and tracked types.
    GoalCounter& counterAll() { return counterAll_; }
    GoalCounter& counterPrimary() { return counterPrimary_; }
    GoalCounter& counterSecondary() { return counterSecondary_; }
    const GoalWatcher& watcherGoals() const { return watcherGoals_; }
    const GoalWatcher& watcherPadlocks() const { return watcherPadlocks_; }
    const GoalWatcher& watcherDrills() const { return watcherDrills_; }

private:
    GoalWatcher watcherGoals_;
    GoalWatcher watcherPadlocks_;
    GoalWatcher watcherDrills_;
    GoalCounter counterHasGoal_;
    GoalCounter counterPrimary_;
    GoalCounter counterSecondary_;
    GoalCounter counterAll_;
    std::vector<ITaskObject*> padlocks_;
};

}  // namespace match3
