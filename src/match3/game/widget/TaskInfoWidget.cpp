/*
 * Keeps a list of goal icons in step with a changing goal list. Loading builds an icon per active
 * goal; a goal added later gets a listed icon if there is room, otherwise one that waits in the
 * queue. Goal events find the icon through the mapping and hand it the new state, while the frame
 * update drops dead icons, moves waiting ones in and then gives the listed icons their new slots.
 * The mapping holds plain pointers to icons owned by the two lists, so an entry must go before its
 * icon is freed.
 */
#include "match3/game/widget/TaskInfoWidget.h"

#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/game/widget/TaskIcon.h"

namespace match3 {

TaskInfoWidget::TaskInfoWidget(kestrel::ApplicationContext& context, ITaskInfoLayout& layout)
    : context_(context), layout_(layout) {}

TaskInfoWidget::~TaskInfoWidget() = default;

void TaskInfoWidget::initialize(bool active) {
    active_ = active;
    reset();
}

void TaskInfoWidget::disposeIcon(TaskIcon& icon) {
    // Searched by icon rather than by goal: if the goal has since been mapped to a newer icon,
    // that entry stays.
    for (auto it = mapping_.begin(); it != mapping_.end(); ++it)
        if (it->second == &icon) {
            mapping_.erase(it);
            break;
        }
    icon.dispose();
}

void TaskInfoWidget::reset() {
    loaded_ = false;
    mapping_.clear();
    for (auto& icon : icons_)
        icon->dispose();
    for (auto& icon : queued_)
        icon->dispose();
    icons_.clear();
    queued_.clear();
}

void TaskInfoWidget::updateLayout() {
    for (auto& icon : icons_)
        icon->updateLayout();
}

void TaskInfoWidget::relayout() {
    const auto total = static_cast<int32_t>(icons_.size());
    for (int32_t i = 0; i < total; ++i)
        icons_[static_cast<size_t>(i)]->setTarget(i, total);
}

void TaskInfoWidget::makeIcon(GoalTask& task, int32_t order, bool skipAppear) {
    std::unique_ptr<TaskIcon> icon = TaskIcon::MakeFromGoalTask(context_, layout_, *engine_, task);
    mapping_[&task] = icon.get();
    icon->order = order;
    // `order` counts from 1. With 2 icons listed, order 3 joins the list at once; with 3 listed,
    // one of them still vanishing, order 3 goes to the queue and its root is not a child of the
    // widget until it is placed.
    if (static_cast<int64_t>(icons_.size()) < order) {
        appendChild(icon->root());
        if (skipAppear)
            icon->setCompleted();
        icons_.push_back(std::move(icon));
        relayout();
    } else {
        queued_.push_back(std::move(icon));
    }
}

void TaskInfoWidget::loadTasks(Match3Engine& engine, GoalTaskList& tasks) {
    engine_ = &engine;
    tasks_ = &tasks;
    // The engine and the goal list are remembered even while inactive, but no icon is made; after
    // a later initialize(true) the goals must be loaded again before events have an effect.
    if (!active_)
        return;
    reset();
    loaded_ = true;
    int32_t order = 0;
    for (GoalTask* task : tasks.activeTasks)
        makeIcon(*task, ++order, true);
    relayout();
}

TaskIcon* TaskInfoWidget::iconOf(const GoalTask& task) const {
    auto it = mapping_.find(&task);
    return it == mapping_.end() ? nullptr : it->second;
}

TaskIcon* TaskInfoWidget::eventIcon(const GoalTask& task) const {
    return active_ && loaded_ ? iconOf(task) : nullptr;
}

void TaskInfoWidget::onTaskAdded(GoalTask& task) {
    if (!active_ || !loaded_ || !tasks_ || !engine_)
        return;
    makeIcon(task, static_cast<int32_t>(tasks_->activeTasks.size()), false);
    relayout();
}

void TaskInfoWidget::onTaskRemoved(GoalTask& task) {
    // The icon stays listed here; the frame update takes it out once it reports itself dead or
    // replaceable.
    if (TaskIcon* icon = eventIcon(task))
        icon->onCompleted();
}

void TaskInfoWidget::onTaskProgress(GoalTask& task, double delay) {
    if (TaskIcon* icon = eventIcon(task))
        icon->onProgress(task.getCurrentCount(), delay);
}

void TaskInfoWidget::onTaskTargetChanged(GoalTask& task) {
    if (TaskIcon* icon = eventIcon(task))
        icon->onTargetChanged(task.getTargetCount());
}

void TaskInfoWidget::onTaskCompletableChanged(GoalTask& task) {
    if (TaskIcon* icon = eventIcon(task))
        icon->onCompletableChanged(task.isCompletable());
}

void TaskInfoWidget::doOwnUpdate(double dt) {
    bool changed = false;
    // 1. The icons listed at the start of the frame, in list order.
    const size_t listed = icons_.size();
    // The second bound matters if an update shortens the list; an icon appended during the loop
    // gets its first update in the next frame.
    for (size_t i = 0; i < listed && i < icons_.size(); ++i)
        icons_[i]->update(dt);
    for (size_t i = 0; i < icons_.size();) {
        // After an erase the next icon has moved to index i, so i advances only past living ones.
        if (icons_[i]->isDead()) {
            disposeIcon(*icons_[i]);
            icons_.erase(icons_.begin() + static_cast<std::ptrdiff_t>(i));
            changed = true;
        } else {
            ++i;
        }
    }
    // 2. The queue.
    for (size_t q = 0; q < queued_.size();) {
        TaskIcon& waiting = *queued_[q];
        bool placed = false;
        // There is room when fewer icons are listed than the waiting one's order: order 3 is
        // appended once the list is down to 2. Otherwise it takes over the slot of the first
        // replaceable icon, and the list keeps its length.
        if (static_cast<int64_t>(waiting.order) > static_cast<int64_t>(icons_.size())) {
            appendChild(waiting.root());
            icons_.push_back(std::move(queued_[q]));
            placed = true;
        } else {
            for (auto& slot : icons_)
                if (slot->isReplacable()) {
                    // The old icon has to leave the mapping before the move assignment below frees
                    // it.
                    disposeIcon(*slot);
                    appendChild(waiting.root());
                    slot = std::move(queued_[q]);
                    placed = true;
                    break;
                }
        }
        if (!placed) {
            ++q;
            continue;
        }
        changed = true;
        // The last waiting icon fills the gap and q stays put, so that icon is examined next; the
        // queue therefore does not keep arrival order.
        if (q + 1 != queued_.size())
            queued_[q] = std::move(queued_.back());
        queued_.pop_back();
    }
    // 3.
    if (changed)
        relayout();
}

void TaskInfoWidget::dispose() {
    reset();
    engine_ = nullptr;
    tasks_ = nullptr;
    kestrel::DisplayObject::dispose();
}

}  // namespace match3
