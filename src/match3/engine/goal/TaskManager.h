#pragma once
// Bookkeeping of the registered goal, padlock and drill tasks.

#include "match3/engine/goal/GoalCounter.h"

namespace match3 {

class TaskManager {
public:
    void reset() {}
    // The goal counter over every registered goal task.
    IGoalCounter& counterHasGoal() { return counterHasGoal_; }

private:
    GoalCounter counterHasGoal_;
};

}  // namespace match3
