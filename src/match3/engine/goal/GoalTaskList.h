#pragma once
// The goal tasks of a play. Until goal tasks are attached, the list is complete only after a
// developer completes it.

namespace match3 {

class GoalTask;

class GoalTaskList {
public:
    // Takes a finished task out of the active tasks and releases it.
    void removeTask(GoalTask* task);
    void reset() { completed_ = false; }
    // Every task completed.
    bool isCompleted() const { return completed_; }
    void debugComplete() { completed_ = true; }
    void postRegister() {}

private:
    bool completed_ = false;
};

}  // namespace match3
