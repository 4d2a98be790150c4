#pragma once
// One goal of a play: a task type, a target and the count reached so far.

#include <cstdint>

namespace match3 {

class GoalTask {
public:
    virtual ~GoalTask() = default;
    virtual void dispose() = 0;

    int32_t target = 0;
    int32_t current = 0;
};

}  // namespace match3
