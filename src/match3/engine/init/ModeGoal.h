#pragma once
// The goal task type each level mode adds for itself.

#include <optional>
#include <string_view>

namespace match3 {

class LevelMode;

class ModeGoal {
public:
    // The mode's task type id; an empty id for "tasks" (the level's task list is the whole
    // goal); none for a mode without a goal of its own ("trophy").
    static std::optional<std::string_view> TaskTypeOf(const LevelMode& mode);
};

}  // namespace match3
