#pragma once
// Hands goal events to its watched tasks and answers what they still need. Until tasks are
// watched, it watches none.

#include <cstdint>
#include <string_view>

namespace match3 {

class GoalWatcher {
public:
    // A watched task of that type is not completed.
    bool hasIncompleteTask(std::string_view) const { return false; }
    // A watched task of that id exists, completed or not.
    bool hasTask(std::string_view) const { return false; }
    // Over the incomplete watched tasks of that id, the sum of target less current (at least 0
    // each), or 2147483647 as soon as one of them has no positive target.
    int32_t countTotalTasks(std::string_view) const { return 0; }
};

}  // namespace match3
