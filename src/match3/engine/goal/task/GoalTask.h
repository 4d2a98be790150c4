#pragma once
// One goal of a running level: a task type, the goal units counted so far and the units
// needed (0: no target, it counts without end and never completes). While unfinished it is
// registered with the field's task manager, which feeds it the goal events its type values.
// Counting caps at the target, every counted unit is one point of score, and reaching the
// target queues the task's finish on the task layer (300). Reference-counted and pooled.

#include <cstdint>

#include "match3/engine/goal/task/ITaskObject.h"
#include "utils/RefCount.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EngineObject;
class Field;
class GoalEventType;
class GoalTaskList;
class Match3Engine;
class TaskEventID;

class GoalTask : public ITaskObject, public kestrel::RefCount {
public:
    static GoalTask* Make(TaskType* type, int32_t target, int32_t current, bool needRemove);
    // A task from its snapshot keys, not yet added anywhere. Raises EngineExternalError
    // "invalid_task_type" for a type the registry does not build and "invalid_task_count" for
    // negative counts: such a task could neither count nor be saved again.
    static GoalTask* Read(kestrel::IRead& read);

    void save(kestrel::IStore& store) const;
    // Puts back the flags a snapshot holds, with no report and no finish queued: the task
    // was in that state already when it was saved.
    void restoreFlags(bool completed, bool completable) {
        completed_ = completed;
        completable_ = completable;
    }
    void onAdded(Match3Engine& engine);
    void onRemoved(Match3Engine& engine);
    void postRegister(GoalTaskList& list);
    // Counts the units up to the target and reports the score change; the units counted.
    int32_t countEvent(const GoalEventType* reason, const EngineObject* source,
                       const EngineObject* extra, int32_t count);
    // Nothing for a task without a target.
    void increaseTarget(int32_t offset);
    void setIncompletable();
    void setCompletable();
    void processEvent(Match3Engine& engine, int32_t timestamp, const TaskEventID& id);
    // Completes the task without queuing its finish.
    void debugComplete() { completed_ = true; }

    bool isCompleted() const override { return completed_; }
    TaskType* getTaskType() const override { return type_; }
    void onScoreGoalEvent(Field& field, GoalEvent& event, int32_t count) override;
    void onTaskTargetGrows(Field& field, int32_t count) override;
    int32_t getTargetCount() const override { return target; }
    int32_t getCurrentCount() const override { return current; }

    bool isCompletable() const { return completable_; }
    bool needRemove() const { return needRemove_; }
    bool isRegistered() const { return registered_; }

    int32_t current = 0;
    int32_t target = 0;

protected:
    void dispose() override;

private:
    bool shouldComplete() const {
        return current >= target && target != 0 && !completed_ && completable_;
    }
    void complete();
    void unregister();

    TaskType* type_ = nullptr;
    bool completed_ = false;
    bool completable_ = true;
    bool needRemove_ = false;
    bool registered_ = false;
    Field* field_ = nullptr;
};

}  // namespace match3
