#pragma once
// Bookkeeping of the registered goal, padlock and drill tasks.

#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/goal/GoalCounter.h"
#include "match3/engine/goal/GoalWatcher.h"

namespace match3 {

class TaskManager {
public:
    void reset() { incompleteTaskTypes.clear(); }
    // The goal counter over every registered goal task.
    IGoalCounter& counterHasGoal() { return counterHasGoal_; }
    // Counters over every registered level goal, padlock and drill task, and over the level
    // goals only.
    GoalCounter& counterAll() { return counterAll_; }
    GoalCounter& counterPrimary() { return counterPrimary_; }
    // The watchers of the level goals, the padlock tasks and the drill tasks.
    const GoalWatcher& watcherGoals() const { return watcherGoals_; }
    const GoalWatcher& watcherPadlocks() const { return watcherPadlocks_; }
    const GoalWatcher& watcherDrills() const { return watcherDrills_; }
    // Whether a watched task of that type is not completed.
    bool hasIncompleteTask(std::string_view taskTypeId) const {
        for (const std::string& id : incompleteTaskTypes) {
            if (id == taskTypeId)
                return true;
        }
        return false;
    }

    // The type ids of the watched tasks not yet completed, in registration order.
    std::vector<std::string> incompleteTaskTypes;

private:
    GoalCounter counterHasGoal_;
    GoalCounter counterAll_;
    GoalCounter counterPrimary_;
    GoalWatcher watcherGoals_;
    GoalWatcher watcherPadlocks_;
    GoalWatcher watcherDrills_;
};

}  // namespace match3
