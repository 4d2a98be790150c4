#pragma once
// Bookkeeping of the registered goal, padlock and drill tasks.

#include <string>
#include <string_view>
#include <vector>

#include "match3/engine/goal/GoalCounter.h"

namespace match3 {

class TaskManager {
public:
    void reset() { incompleteTaskTypes.clear(); }
    // The goal counter over every registered goal task.
    IGoalCounter& counterHasGoal() { return counterHasGoal_; }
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
};

}  // namespace match3
