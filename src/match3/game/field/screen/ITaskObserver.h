#pragma once
// The goal panel of the player's field: told the engine's tasks whenever the field reloads,
// and each change of a task after that.

namespace match3 {

class GoalTask;
class GoalTaskList;
class Match3Engine;

class ITaskObserver {
public:
    virtual ~ITaskObserver() = default;
    virtual void loadTasks(Match3Engine& engine, GoalTaskList& tasks) = 0;
    virtual void onTaskAdded(GoalTask&) {}
    virtual void onTaskRemoved(GoalTask&) {}
    // The progress shows after `delay` seconds.
    virtual void onTaskProgress(GoalTask&, double /*delay*/) {}
    virtual void onTaskTargetChanged(GoalTask&) {}
    virtual void onTaskCompletableChanged(GoalTask&) {}
};

}  // namespace match3
