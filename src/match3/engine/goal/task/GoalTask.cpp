/*
 * Carries a goal from creation to finish: onAdded registers it with the field's task manager, goal
 * events then arrive in countEvent, and reaching the target queues an EventTask that comes back
 * through processEvent. completed_ is set when the finish is queued, not when it is processed,
 * which keeps a second finish from being queued. field_ is null until onAdded, so counting, target
 * growth and the completable setters need a task that was added.
 */
#include "match3/engine/goal/task/GoalTask.h"

#include <algorithm>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/goal/GoalEvent.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/goal/task/EventTask.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/engine/goal/task/TaskEventID.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/script/EngineScript.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

// Writes every field because a pooled object may still hold the values of its previous use; a new
// field must be set here too.
GoalTask* GoalTask::Make(TaskType* type, int32_t target, int32_t current, bool needRemove) {
    GoalTask* task = kestrel::FreeList<GoalTask>::Immortal().Take();
    task->type_ = type;
    task->target = target;
    task->current = current;
    task->needRemove_ = needRemove;
    task->completed_ = false;
    task->completable_ = true;
    task->registered_ = false;
    task->field_ = nullptr;
    return task;
}

void GoalTask::dispose() {
    type_ = nullptr;
    field_ = nullptr;
    kestrel::FreeList<GoalTask>::Immortal().Give(this);
}

void GoalTask::save(kestrel::IStore& store) const {
    store.storeStringID("type", type_->id());
    store.storeInt("current", current);
    store.storeInt("target", target);
    // The three flags are stored only when they differ from the defaults in Read, so a default
    // must change in both places.
    if (!completable_)
        store.storeBoolean("completable", false);
    if (completed_)
        store.storeBoolean("completed", true);
    if (!needRemove_)
        store.storeBoolean("need_remove", false);
}

GoalTask* GoalTask::Read(kestrel::IRead& read) {
    const std::string id = read.readString("type", std::string()).value_or(std::string());
    TaskType* type = TaskTypeRegistry::Get(id);
    if (!type)
        throw EngineExternalError("invalid_task_type", "snapshot task of unknown type " + id);
    const int32_t current = read.readInt("current", 0);
    const int32_t target = read.readInt("target", 0);
    if (current < 0 || target < 0)
        throw EngineExternalError("invalid_task_count",
                                  "snapshot task " + id + " with a negative count");
    GoalTask* task = Make(type, target, current, read.readBoolean("need_remove", true));
    task->restoreFlags(read.readBoolean("completed", false), read.readBoolean("completable", true));
    return task;
}

void GoalTask::onAdded(Match3Engine& engine) {
    field_ = &engine.field();
    // A task restored as completed stays unregistered and receives no events.
    if (!completed_ && !registered_) {
        registered_ = true;
        field_->taskManager().registerGoal(this);
    }
}

void GoalTask::onRemoved(Match3Engine&) {
    unregister();
}

// A finished task that stays listed has already unregistered, so its later removal stops at the
// flag.
void GoalTask::unregister() {
    if (!registered_)
        return;
    registered_ = false;
    field_->taskManager().unregisterGoal(this);
}

void GoalTask::postRegister(GoalTaskList& list) {
    type_->onPostRegister(*field_, list, *this);
}

int32_t GoalTask::countEvent(const GoalEventType* reason, const EngineObject* piece,
                             const EngineObject* extra, int32_t count) {
    if (target != 0 && current >= target)
        return 0;
    // With target 10, current 8 and count 5, current becomes 10 and 2 is both scored and returned.
    const int32_t old = current;
    if (target == 0)
        current += count;
    else
        current = std::min(target, current + count);
    // Comes before the reports, so the listener and the script already see the task completed.
    if (shouldComplete())
        complete();
    IMatch3EngineListener& listener = field_->listener();
    listener.onTaskScoreBegin(this, piece, reason);
    field_->addScore(current - old, reason, piece, extra);
    field_->engine().script().onTaskScore(this);
    listener.onTaskScoreEnd(this, piece, reason);
    return current - old;
}

void GoalTask::complete() {
    completed_ = true;
    Match3Engine& engine = field_->engine();
    engine.queueEvent(engine.timestamp(),
                      EventTask::Make(this, TaskEventID::TaskFinished, Event::LAYER_TASK_FINISH));
}

void GoalTask::increaseTarget(int32_t offset) {
    if (target == 0)
        return;
    target += offset;
    field_->listener().onTaskTargetChanged(this);
}

void GoalTask::setIncompletable() {
    completable_ = false;
    field_->listener().onTaskCompletableChanged(this);
}

void GoalTask::setCompletable() {
    completable_ = true;
    field_->listener().onTaskCompletableChanged(this);
    // Units keep counting while the task is incompletable. If they reached the target then,
    // countEvent returns 0 from now on, so the finish has to be queued here.
    if (shouldComplete())
        complete();
}

void GoalTask::processEvent(Match3Engine& engine, int32_t, const TaskEventID& id) {
    // Compares addresses, which works because ids cannot be copied and the event keeps a pointer
    // to the original.
    if (&id != &TaskEventID::TaskFinished)
        return;
    type_->onTaskFinished(engine, *this);
    if (needRemove_)
        engine.field().completeTask(this);
    else
        unregister();
}

void GoalTask::onScoreGoalEvent(Field&, GoalEvent& event, int32_t count) {
    countEvent(event.type, event.source(), event.extraObject(), count);
}

void GoalTask::onTaskTargetGrows(Field&, int32_t count) {
    increaseTarget(count);
}

}  // namespace match3
