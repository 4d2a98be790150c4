#pragma once
// One goal of a padlock: a task type and a target. While its padlock is active the task is
// registered with the task manager's padlock watcher, which hands it the goal events of its
// type (each event to the first task that counts it). Pooled.

#include <cstdint>
#include <string_view>

#include "match3/engine/goal/task/ITaskObject.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EnginePadlock;
class Field;
class GoalEvent;
class TaskType;

class PadlockTask : public ITaskObject {
public:
    static PadlockTask* Make(EnginePadlock* padlock, TaskType* type, int32_t current,
                             int32_t target);
    // "type" (a task type id), "current", "target". A type id the task type registry does not
    // know raises an external error naming the padlock (see TypeFor).
    static PadlockTask* Read(EnginePadlock* padlock, kestrel::IRead& archive);
    // The task type of the id for a task of the padlock; "unknown_padlock_task_type" for an
    // id no type has.
    static TaskType* TypeFor(const EnginePadlock& padlock, std::string_view id);

    EnginePadlock* getPadlock() const { return padlock_; }
    TaskType* getTaskType() const override { return type_; }
    int32_t getCurrent() const { return current_; }
    int32_t getCurrentCount() const override { return current_; }
    int32_t getTarget() const { return target_; }
    int32_t getTargetCount() const override { return target_; }
    bool isRegistered() const { return registered_; }

    bool isCompleted() const override { return current_ >= target_; }
    void onScoreGoalEvent(Field& field, GoalEvent& event, int32_t score) override;
    void onTaskTargetGrows(Field& field, int32_t amount) override;

    void registerTask();
    void unregisterTask();
    void onAdded(Field& field) { field_ = &field; }
    void onRemoved(Field& field);
    void save(kestrel::IStore& store) const;
    void dispose();

private:
    EnginePadlock* padlock_ = nullptr;
    TaskType* type_ = nullptr;
    int32_t current_ = 0;
    int32_t target_ = 0;
    bool registered_ = false;
    Field* field_ = nullptr;
};

}  // namespace match3
