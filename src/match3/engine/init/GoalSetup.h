#pragma once
// Where the initialisation registers the goals of a play: the mode's goal, then the level's
// tasks in order. The goal task registry answers whether it knows a task type.

#include <cstdint>
#include <string_view>

namespace match3 {

class GoalSetup {
public:
    virtual ~GoalSetup() = default;
    // Adds a goal task of the type with the target, its count at 0 and kept when done;
    // false when the registry has no such type (the task is then skipped).
    virtual bool addGoalTask(std::string_view typeId, int32_t target) = 0;
};

}  // namespace match3
