/*
 * Keeps the ordered goal tasks and the tracked types in step with the field's task manager, the
 * listener and the script. Both ways of adding end in added(), which registers, reports and takes
 * the list's reference; removeTask undoes this and releases last. Snapshots hold only ids here,
 * and read() goes through the same add methods, so restored tasks take the same path as new ones.
 */
#include "match3/engine/goal/task/GoalTaskList.h"

#include <algorithm>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/snapshot/EngineLoader.h"
#include "match3/engine/snapshot/EngineSaver.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

GoalTaskList::~GoalTaskList() {
    reset();
}

void GoalTaskList::addTask(GoalTask* task) {
    activeTasks.push_back(task);
    added(task);
}

void GoalTaskList::addTaskAfter(GoalTask* task, GoalTask* after) {
    auto it = std::find(activeTasks.begin(), activeTasks.end(), after);
    activeTasks.insert(it == activeTasks.end() ? activeTasks.begin() : it + 1, task);
    added(task);
}

void GoalTaskList::added(GoalTask* task) {
    // The task is already in activeTasks at this point, so the listener finds it there.
    task->onAdded(engine_);
    engine_.listener().onTaskAdded(task);
    task->addRef();
}

void GoalTaskList::removeTask(GoalTask* task) {
    auto it = std::find(activeTasks.begin(), activeTasks.end(), task);
    if (it == activeTasks.end())
        return;
    task->onRemoved(engine_);
    activeTasks.erase(it);
    engine_.listener().onTaskRemoved(task);
    engine_.script().onTaskEnded(task);
    // May drop the last reference, so the listener and the script get the task before this.
    task->removeRef();
}

void GoalTaskList::addTrackingTask(TaskType* type) {
    trackingTasks.push_back(type);
    engine_.field().taskManager().registerTracking(type);
}

// A type may be tracked twice; each entry has its own registration, so one call takes back one of
// each.
void GoalTaskList::removeTrackingTask(TaskType* type) {
    auto it = std::find(trackingTasks.begin(), trackingTasks.end(), type);
    if (it == trackingTasks.end())
        return;
    trackingTasks.erase(it);
    engine_.field().taskManager().unregisterTracking(type);
}

void GoalTaskList::save(EngineSaver& saver, kestrel::IStore& store) const {
    store.storeListBegin("tasks");
    for (GoalTask* task : activeTasks) {
        store.storeListElementBegin();
        store.storeInt("id", saver.getTaskID(task));
        store.storeListElementEnd();
    }
    store.storeListEnd();
    store.storeListBegin("tracking");
    for (TaskType* type : trackingTasks) {
        store.storeListElementBegin();
        store.storeStringID("id", type->id());
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void GoalTaskList::read(EngineLoader& loader, kestrel::IRead& read) {
    if (read.beginReadList("tasks")) {
        while (read.beginReadListElement()) {
            GoalTask* task = loader.takeListedTask(read.readInt("id", 0));
            read.endReadListElement();
            if (task)
                addTask(task);
        }
        read.endReadList();
    }
    if (read.beginReadList("tracking")) {
        while (read.beginReadListElement()) {
            const std::optional<std::string> id = read.readString("id", std::nullopt);
            read.endReadListElement();
            if (TaskType* type = id ? TaskTypeRegistry::Get(*id) : nullptr)
                addTrackingTask(type);
        }
        read.endReadList();
    }
}

void GoalTaskList::postRegister() {
    // By index: a hook may insert behind the current task, and those are visited too.
    for (size_t i = 0; i < activeTasks.size(); ++i)
        activeTasks[i]->postRegister(*this);
}

// A task without a target adds 0 here but its whole count to getTotalScore: targets 10 and 0 with
// counts 4 and 7 give 10 and 11.
int32_t GoalTaskList::getTotalTarget() const {
    int32_t sum = 0;
    for (const GoalTask* task : activeTasks)
        sum += task->target;
    return sum;
}

int32_t GoalTaskList::getTotalScore() const {
    int32_t sum = 0;
    for (const GoalTask* task : activeTasks)
        sum += task->current;
    return sum;
}

// Counting never completes a task with target 0, so one such task keeps this false unless its flag
// was restored or set by debugComplete.
bool GoalTaskList::isCompleted() const {
    return std::all_of(activeTasks.begin(), activeTasks.end(),
                       [](const GoalTask* task) { return task->isCompleted(); });
}

void GoalTaskList::debugComplete() {
    for (GoalTask* task : activeTasks)
        task->debugComplete();
}

void GoalTaskList::reset() {
    // Pops before releasing, so the list never holds a task it has no reference on. engine_ is not
    // used, so the destructor needs nothing from the engine.
    while (!activeTasks.empty()) {
        GoalTask* task = activeTasks.back();
        activeTasks.pop_back();
        task->removeRef();
    }
    trackingTasks.clear();
}

}  // namespace match3
