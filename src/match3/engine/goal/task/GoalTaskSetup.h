#pragma once
// The engine's own goal setup: each goal the initialisation registers becomes a goal task of
// the registry's type, appended to the engine's task list and kept there once finished.

#include "match3/engine/init/GoalSetup.h"

namespace match3 {

class Match3Engine;

class GoalTaskSetup : public GoalSetup {
public:
    explicit GoalTaskSetup(Match3Engine& engine) : engine_(engine) {}

    bool addGoalTask(std::string_view typeId, int32_t target) override;

private:
    Match3Engine& engine_;
};

}  // namespace match3
