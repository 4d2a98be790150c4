#pragma once
// The goal tasks of a running level in the order the game shows them (the list holds one
// reference on each), and the task types tracked without a task. Tasks register with the
// field's task manager when added and leave it at their finish or removal.

#include <cstdint>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EngineLoader;
class EngineSaver;
class GoalTask;
class Match3Engine;
class TaskType;

class GoalTaskList {
public:
    explicit GoalTaskList(Match3Engine& engine) : engine_(engine) {}
    GoalTaskList(const GoalTaskList&) = delete;
    GoalTaskList& operator=(const GoalTaskList&) = delete;
    ~GoalTaskList();

    void addTask(GoalTask* task);
    // Right after `after`, or at the front when `after` is not listed.
    void addTaskAfter(GoalTask* task, GoalTask* after);
    // Takes a listed task out, reports it and releases the list's reference; a task not
    // listed is left alone (its reference is not the list's to release).
    void removeTask(GoalTask* task);
    void addTrackingTask(TaskType* type);
    // Removes the type's first entry; an untracked type is left alone.
    void removeTrackingTask(TaskType* type);
    // Every active task's postRegister, tasks inserted during the pass included.
    void postRegister();

    bool hasAny() const { return !activeTasks.empty(); }
    int32_t getTotalTarget() const;
    int32_t getTotalScore() const;
    // Every active task completed (true for an empty list).
    bool isCompleted() const;
    void debugComplete();
    // Lists "tasks" (the saver's task ids) and "tracking" (type ids).
    void save(EngineSaver& saver, kestrel::IStore& store) const;
    // Adds the tasks the ids of "tasks" name and tracks the known types of "tracking"; ids
    // that name nothing are skipped (the loader refuses a task listed twice).
    void read(EngineLoader& loader, kestrel::IRead& read);
    // Releases every task, last first, and forgets the tracked types, without reports: the
    // field's reset has already emptied the task manager.
    void reset();

    std::vector<GoalTask*> activeTasks;
    std::vector<TaskType*> trackingTasks;

private:
    void added(GoalTask* task);

    Match3Engine& engine_;
};

}  // namespace match3
