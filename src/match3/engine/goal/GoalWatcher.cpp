/*
 * Carries goal events and target growth to the registered tasks. A task is wrapped as a watcher;
 * the wrapper sits in tasks_ and in the list of each kind its type observes, next to watchers
 * registered directly. raise walks one kind's list, while grow and the queries walk tasks_. Passes
 * are counted in depth_, and while it is above zero a removal just nulls the entry and sets
 * dirty_, so positions hold still until compact runs.
 */
#include "match3/engine/goal/GoalWatcher.h"

#include <algorithm>
#include <limits>

#include "match3/engine/goal/GoalEvent.h"
#include "match3/engine/goal/task/ITaskObject.h"
#include "match3/engine/goal/type/TaskType.h"
#include "utils/FreeList.h"

namespace match3 {

// Joins one task to the per-kind lists.
class GoalWatcher::TaskWrapper : public IGoalEventWatcher {
public:
    static TaskWrapper* Make(ITaskObject* task) {
        TaskWrapper* wrapper = kestrel::FreeList<TaskWrapper>::Immortal().Take();
        wrapper->task = task;
        return wrapper;
    }
    void dispose() {
        task = nullptr;
        kestrel::FreeList<TaskWrapper>::Immortal().Give(this);
    }

    void onGoalEvent(Field& field, GoalEvent& event) override {
        // The type values the event and the task receives the score; zero leaves the task
        // untouched. The first call may unregister this very task, which is one reason a wrapper
        // is retired rather than given back during a pass: dispose would null the task pointer
        // that is read again below.
        const int32_t value = task->getTaskType()->onGoalEvent(field, event);
        if (value != 0)
            task->onScoreGoalEvent(field, event, value);
    }

    ITaskObject* task = nullptr;
};

GoalWatcher::Pass::~Pass() {
    // A raise nested in another brings depth_ to 2; its end lowers it to 1 and leaves the nulls,
    // and the outer end reaches 0 and compacts.
    if (--watcher_.depth_ == 0 && watcher_.dirty_)
        watcher_.compact();
}

GoalWatcher::~GoalWatcher() {
    reset();
}

void GoalWatcher::registerTask(ITaskObject* task) {
    TaskWrapper* wrapper = TaskWrapper::Make(task);
    tasks_.push_back(wrapper);
    kinds_.clear();
    task->getTaskType()->getObservedEvents(kinds_);
    for (const GoalEventType* kind : kinds_)
        byKind_[static_cast<size_t>(kind->index)].push_back(wrapper);
}

void GoalWatcher::unregisterTask(ITaskObject* task) {
    auto it = std::find_if(tasks_.begin(), tasks_.end(),
                           [task](const TaskWrapper* w) { return w && w->task == task; });
    if (it == tasks_.end())
        return;
    TaskWrapper* wrapper = *it;
    kinds_.clear();
    // The type is asked again, so it must name the same kinds as at registration; otherwise a list
    // would keep a pointer to a wrapper that has been given back.
    task->getTaskType()->getObservedEvents(kinds_);
    const bool inPass = depth_ > 0;
    for (const GoalEventType* kind : kinds_)
        removeFirst(byKind_[static_cast<size_t>(kind->index)], wrapper, inPass);
    if (inPass) {
        *it = nullptr;
        retired_.push_back(wrapper);
        dirty_ = true;
    } else {
        tasks_.erase(it);
        wrapper->dispose();
    }
}

void GoalWatcher::registerWatcher(const GoalEventType& kind, IGoalEventWatcher* watcher) {
    byKind_[static_cast<size_t>(kind.index)].push_back(watcher);
}

void GoalWatcher::unregisterWatcher(const GoalEventType& kind, IGoalEventWatcher* watcher) {
    removeFirst(byKind_[static_cast<size_t>(kind.index)], watcher, depth_ > 0);
    if (depth_ > 0)
        dirty_ = true;
}

void GoalWatcher::removeFirst(std::vector<IGoalEventWatcher*>& list, IGoalEventWatcher* watcher,
                              bool inPass) {
    auto it = std::find(list.begin(), list.end(), watcher);
    if (it == list.end())
        return;
    if (inPass)
        *it = nullptr;
    else
        list.erase(it);
}

void GoalWatcher::compact() {
    dirty_ = false;
    for (std::vector<IGoalEventWatcher*>& list : byKind_)
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    tasks_.erase(std::remove(tasks_.begin(), tasks_.end(), nullptr), tasks_.end());
    // The outermost pass has ended, so none of these wrappers is still in the middle of a call
    // from raise.
    for (TaskWrapper* wrapper : retired_)
        wrapper->dispose();
    retired_.clear();
}

void GoalWatcher::raise(GoalEvent& event) {
    Pass pass(*this);
    std::vector<IGoalEventWatcher*>& list = byKind_[static_cast<size_t>(event.type->index)];
    // Entries appended during the pass lie beyond the end taken here.
    const size_t end = list.size();
    for (size_t i = 0; i < end; ++i) {
        // Read by position on each turn, because a receiver may register a watcher for this kind
        // and make the vector move its storage.
        IGoalEventWatcher* watcher = list[i];
        if (!watcher)
            continue;
        watcher->onGoalEvent(field_, event);
        if (!broadcast_ && event.consumed)
            return;
    }
}

template <class Grows>
void GoalWatcher::grow(Grows&& answer) {
    Pass pass(*this);
    const size_t end = tasks_.size();
    for (size_t i = 0; i < end; ++i) {
        TaskWrapper* wrapper = tasks_[i];
        if (!wrapper)
            continue;
        ITaskObject* task = wrapper->task;
        const int32_t grows = answer(*task->getTaskType());
        // A positive answer is what ends a first-consumer walk here; there is no consumed flag as
        // in raise.
        if (grows > 0) {
            task->onTaskTargetGrows(field_, grows);
            if (!broadcast_)
                return;
        }
    }
}

void GoalWatcher::onCoverGrowsForTask(const Cover* cover) {
    grow([this, cover](TaskType& type) { return type.onGoalCoverGrows(field_, cover); });
}

void GoalWatcher::onTileGrowsForTask(const Tile* tile) {
    grow([this, tile](TaskType& type) { return type.onGoalTileGrows(field_, tile); });
}

bool GoalWatcher::hasTask(std::string_view taskId) const {
    for (const TaskWrapper* wrapper : tasks_) {
        if (wrapper && wrapper->task->getTaskType()->id() == taskId)
            return true;
    }
    return false;
}

bool GoalWatcher::hasIncompleteTask(std::string_view taskId) const {
    for (const TaskWrapper* wrapper : tasks_) {
        if (wrapper && !wrapper->task->isCompleted() &&
            wrapper->task->getTaskType()->id() == taskId)
            return true;
    }
    return false;
}

int32_t GoalWatcher::countTotalTasks(std::string_view taskId) const {
    constexpr int64_t Most = std::numeric_limits<int32_t>::max();
    // Summed in 64 bits: two tasks with 2000000000 left each make 4000000000, which the cap then
    // turns into 2147483647.
    int64_t sum = 0;
    for (const TaskWrapper* wrapper : tasks_) {
        if (!wrapper || wrapper->task->isCompleted() ||
            wrapper->task->getTaskType()->id() != taskId)
            continue;
        const int32_t target = wrapper->task->getTargetCount();
        if (target <= 0)
            return static_cast<int32_t>(Most);
        // Current 4 of target 10 adds 6; current 7 of target 5 adds 0 instead of -2.
        sum += std::max<int64_t>(0, int64_t{target} - wrapper->task->getCurrentCount());
    }
    return static_cast<int32_t>(std::min(sum, Most));
}

// Empties everything at once whatever depth_ is, so it belongs outside a pass. The tasks
// themselves are not released, just their wrappers.
void GoalWatcher::reset() {
    for (std::vector<IGoalEventWatcher*>& list : byKind_)
        list.clear();
    for (TaskWrapper* wrapper : tasks_) {
        if (wrapper)
            wrapper->dispose();
    }
    tasks_.clear();
    for (TaskWrapper* wrapper : retired_)
        wrapper->dispose();
    retired_.clear();
    dirty_ = false;
}

}  // namespace match3
