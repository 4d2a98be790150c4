#pragma once
// The list of goal icons of the player's board: an icon per active goal, kept per goal while
// the goal list changes; a new goal takes the place of a finished one only once the finished
// one has vanished. The icons' roots are the widget's children and the layout's positions are
// in the widget's space. Task events are ignored until goals were loaded, and always while the
// widget is inactive. The widget does not dispose its layout.
//
// An icon that is disposed (dead, or replaced) also leaves the goal-to-icon mapping, so a
// later event of its goal finds no icon instead of a freed one.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "display/tree/DisplayObject.h"

namespace kestrel {
class ApplicationContext;
}

namespace match3 {

class GoalTask;
class GoalTaskList;
class ITaskInfoLayout;
class Match3Engine;
class TaskIcon;

class TaskInfoWidget : public kestrel::DisplayObject {
public:
    // Sets the active flag and resets.
    void initialize(bool active);
    // Every active icon re-reads its slot and jumps there.
    void updateLayout();
    void loadTasks(Match3Engine& engine, GoalTaskList& tasks);
    void onTaskAdded(GoalTask& task);
    void onTaskRemoved(GoalTask& task);
    void onTaskProgress(GoalTask& task, double delay);
    void onTaskTargetChanged(GoalTask& task);
    void onTaskCompletableChanged(GoalTask& task);

    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override;
    // Every active and queued icon, then the node.
    void dispose() override;

    bool active() const { return active_; }
    bool loaded() const { return loaded_; }
    const std::vector<std::unique_ptr<TaskIcon>>& activeIcons() const { return icons_; }
    const std::vector<std::unique_ptr<TaskIcon>>& queuedIcons() const { return queued_; }
    // The icon of the goal; null when it has none.
    TaskIcon* iconOf(const GoalTask& task) const;

protected:
    TaskInfoWidget(kestrel::ApplicationContext& context, ITaskInfoLayout& layout);
    ~TaskInfoWidget() override;
    friend class kestrel::DisplayObject;

private:
    void reset();
    void makeIcon(GoalTask& task, int32_t order, bool skipAppear);
    void relayout();
    void disposeIcon(TaskIcon& icon);
    // The icon of the goal, only while loaded and active.
    TaskIcon* eventIcon(const GoalTask& task) const;

    kestrel::ApplicationContext& context_;
    ITaskInfoLayout& layout_;
    bool active_ = false;
    bool loaded_ = false;
    Match3Engine* engine_ = nullptr;
    GoalTaskList* tasks_ = nullptr;
    std::vector<std::unique_ptr<TaskIcon>> icons_;
    std::vector<std::unique_ptr<TaskIcon>> queued_;
    std::map<const GoalTask*, TaskIcon*> mapping_;
};

}  // namespace match3
