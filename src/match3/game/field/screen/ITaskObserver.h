#pragma once
// The goal panel of the player's field: told the engine's tasks whenever the field reloads.
// Issue 68 builds the rest.

namespace match3 {

class GoalTaskList;
class Match3Engine;

class ITaskObserver {
public:
    virtual ~ITaskObserver() = default;
    virtual void loadTasks(Match3Engine& engine, GoalTaskList& tasks) = 0;
};

}  // namespace match3
