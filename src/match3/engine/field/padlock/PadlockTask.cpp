/*
 * Counts progress toward one goal of a padlock and keeps the task's registration in step with it.
 * Points arrive in onScoreGoalEvent, which caps the count, reports the gain and, on completion,
 * unregisters the task and asks the padlock to check itself. Registering needs the field that
 * onAdded supplies and onRemoved drops, so outside that span registerTask and unregisterTask do
 * nothing. The registered_ flag makes repeated calls of either harmless.
 */
#include "match3/engine/field/padlock/PadlockTask.h"

#include <optional>
#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

PadlockTask* PadlockTask::Make(EnginePadlock* padlock, TaskType* type, int32_t current,
                               int32_t target) {
    PadlockTask* task = kestrel::FreeList<PadlockTask>::Shared().Take();
    // Each field is written here because dispose leaves the counts of the previous use in the
    // pooled object.
    task->padlock_ = padlock;
    task->type_ = type;
    task->current_ = current;
    task->target_ = target;
    task->registered_ = false;
    task->field_ = nullptr;
    return task;
}

TaskType* PadlockTask::TypeFor(const EnginePadlock& padlock, std::string_view id) {
    const TaskTypeRegistry::Entry* entry = TaskTypeRegistry::Find(id);
    if (!entry) {
        throw EngineExternalError(
            "unknown_padlock_task_type",
            "Padlock '" + padlock.guid + "' has a task of unknown type '" + std::string(id) + "'");
    }
    return entry->type;
}

PadlockTask* PadlockTask::Read(EnginePadlock* padlock, kestrel::IRead& archive) {
    const std::string id = archive.readString("type", std::nullopt).value_or("");
    // The type is resolved before a task is taken from the pool, so an unknown id throws with
    // nothing to give back.
    TaskType* type = TypeFor(*padlock, id);
    const int32_t current = archive.readInt("current", 0);
    return Make(padlock, type, current, archive.readInt("target", 0));
}

void PadlockTask::onScoreGoalEvent(Field& field, GoalEvent& event, int32_t score) {
    if (isCompleted())
        return;
    const int32_t before = current_;
    // The sum is 64-bit so that a large score cannot overflow before the cap. With current 8,
    // target 10 and score 5 the sum is 13, current becomes 10 and the listener is told 2, not 5.
    const int64_t sum = static_cast<int64_t>(current_) + score;
    current_ = sum < target_ ? static_cast<int32_t>(sum) : target_;
    field.listener().onPadlockScore(this, &event, current_ - before);
    if (isCompleted()) {
        // The task leaves the watcher before the padlock reacts, so checkCompletion runs with this
        // task already unregistered.
        unregisterTask();
        padlock_->checkCompletion();
    }
}

void PadlockTask::onTaskTargetGrows(Field& field, int32_t amount) {
    target_ += amount;
    field.listener().onPadlockTaskIncrease(this, amount);
}

void PadlockTask::registerTask() {
    if (registered_ || !field_)
        return;
    field_->taskManager().registerPadlock(this);
    registered_ = true;
}

void PadlockTask::unregisterTask() {
    if (!registered_ || !field_)
        return;
    field_->taskManager().unregisterPadlock(this);
    registered_ = false;
}

void PadlockTask::onRemoved(Field&) {
    // Unregistering reaches the task manager through field_, so the field may be dropped only
    // afterwards; dispose keeps the same order.
    unregisterTask();
    field_ = nullptr;
}

void PadlockTask::save(kestrel::IStore& store) const {
    store.storeStringID("type", std::string(type_->id()));
    store.storeInt("current", current_);
    store.storeInt("target", target_);
}

void PadlockTask::dispose() {
    unregisterTask();
    padlock_ = nullptr;
    type_ = nullptr;
    field_ = nullptr;
    kestrel::FreeList<PadlockTask>::Shared().Give(this);
}

}  // namespace match3
