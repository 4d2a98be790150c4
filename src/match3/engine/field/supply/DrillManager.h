#pragma once
// Keeps the tasks of the drills that may act and hands them to the task manager's drill
// watcher in priority order, so that a destroyed chip feeds the first drill of its colour.
// The hand-over is redone at a validation after a change; a task that unregisters leaves the
// watcher at once. Nothing here is saved: a snapshot's drills register again as their cells
// become active.

#include <vector>

namespace match3 {

class DrillTask;
class Field;

class DrillManager {
public:
    explicit DrillManager(Field& field) : field_(field) {}
    DrillManager(const DrillManager&) = delete;
    DrillManager& operator=(const DrillManager&) = delete;

    // Empties both lists; the task manager is not told.
    void reset();
    // Re-asks every drill core of the active cells whether it should be registered.
    void updateActives();
    void registerTask(DrillTask* task);
    void unregisterTask(DrillTask* task);
    // After a change: withdraws every handed task, sorts the registered ones and hands them
    // over again in that order. Inline: every flow pass asks, and nearly none follows a change.
    void validate() {
        if (syncPending_)
            handOver();
    }

    const std::vector<DrillTask*>& activeTasks() const { return active_; }
    const std::vector<DrillTask*>& handedTasks() const { return handed_; }
    Field& field() const { return field_; }

private:
    void handOver();

    Field& field_;
    bool syncPending_ = false;
    std::vector<DrillTask*> active_;
    std::vector<DrillTask*> handed_;
};

}  // namespace match3
