#pragma once
// One goal on screen: the task's picture, a circular label with the count still needed (an
// infinity mark for a goal without a target) and a check mark for a reached goal that stays
// in the list. It glides to the slot its layout gives it, scales in when added, wobbles each
// time its count steps and scales out when its task is removed. Count steps land late (each
// carries a delay, the flight time of the piece flying to the icon), so the number changes
// when the piece arrives.
//
// Display tree: `root` holds the picture holder (y = -20; the picture at scale 0.9, y = 5),
// the label circle "UICommon.TaskLabelCircle" at (40, 30) with the infinity mark
// "UICommon.TaskInf" and the count text (100 × 80 at (-50, -45), a copy of the format
// "Text.Match3.Task"), and the check holder at (40, 30) with an animation container holding
// "UICommon.CheckboxMark". Every symbol is made after a load request on its tag (its name up
// to the last dot); a tag the tag set does not know makes the symbol without a request, and
// dispose gives back exactly the requests taken.
//
// A count that jumps by more than MaxStepsPerCall makes MaxStepsPerCall steps, the last one
// carrying the rest, so a damaged level cannot queue millions of steps and wobbles; the count
// shown once they have landed is the same.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/tree/DisplayObject.h"
#include "fx/list/FXList.h"

namespace kestrel {
class AnimationContainer;
class ApplicationContext;
class ResourceTag;
class Spline;
class Text;
}  // namespace kestrel

namespace match3 {

class ColorSet;
class GameScreenContext;
class GoalTask;
class ITaskInfoLayout;
class Level;
class LevelTask;
class Match3Engine;
class PadlockTask;

class TaskIcon {
public:
    enum class State : int32_t { Appear = 0, Stay = 1, Die = 2, Dead = 3 };

    static constexpr double AppearTime = 0.4;
    static constexpr double DisappearTime = 0.4;
    static constexpr double DeadTime = 1;
    static constexpr double WobbleTime = 0.5;
    static constexpr double WobbleBlendTime = 0.2;
    static constexpr double PopTime = 0.2;
    static constexpr double EasingBase = 0.01;
    static constexpr double SnapDistance = 1;
    static constexpr double ScaleSnap = 0.01;
    static constexpr int32_t MaxStepsPerCall = 64;

    static constexpr const char* LabelCircleSymbol = "UICommon.TaskLabelCircle";
    static constexpr const char* InfinitySymbol = "UICommon.TaskInf";
    static constexpr const char* CheckSymbol = "UICommon.CheckboxMark";
    static constexpr const char* ComboPlusSymbol = "GameUI.TaskComboPlus.TaskComboPlus";
    static constexpr const char* TextFormat = "Text.Match3.Task";

    // From a live goal of the engine, in the engine's colour set.
    static std::unique_ptr<TaskIcon> MakeFromGoalTask(kestrel::ApplicationContext& context,
                                                      ITaskInfoLayout& layout, Match3Engine& engine,
                                                      GoalTask& task);
    // From a padlock's task: never removed, always completable.
    static std::unique_ptr<TaskIcon> MakeFromPadlockTask(kestrel::ApplicationContext& context,
                                                         ITaskInfoLayout& layout,
                                                         Match3Engine& engine, PadlockTask& task);
    // Previews, shown at once at full size, in the colours of the screen's preview engine
    // for the level and seed.
    static std::unique_ptr<TaskIcon> MakeEnginePreview(GameScreenContext& screen,
                                                       ITaskInfoLayout& layout,
                                                       const std::shared_ptr<Level>& level,
                                                       int32_t seed, GoalTask& task);
    // The engine task type of the level task's type id, counting from 0 to the task's count.
    // A level task whose type the engine does not know raises "invalid_task_type".
    static std::unique_ptr<TaskIcon> MakePreview(GameScreenContext& screen, ITaskInfoLayout& layout,
                                                 const std::shared_ptr<Level>& level, int32_t seed,
                                                 const LevelTask& task);

    TaskIcon(kestrel::ApplicationContext& context, ITaskInfoLayout& layout);
    ~TaskIcon();
    TaskIcon(const TaskIcon&) = delete;
    TaskIcon& operator=(const TaskIcon&) = delete;

    void initialize(ColorSet& colors, std::string_view taskType, int32_t current, int32_t target,
                    bool needRemove, bool completable);

    // The task now counts `target`: steps up to it, each landing after `delay` seconds.
    void onProgress(int32_t target, double delay);
    void onTargetChanged(int32_t target);
    void onCompletableChanged(bool completable) { completable_ = completable; }
    // The task left the list: the icon shrinks away once its pending steps have landed.
    void onCompleted();
    void setTarget(int32_t index, int32_t total);
    void updateLayout();
    bool isReplacable() const { return state_ == State::Dead; }
    bool isDead() const { return state_ == State::Dead && timer_ >= DeadTime; }
    // The next update ends the appear phase at once.
    void setCompleted() { timer_ = AppearTime; }
    void update(double dt);
    void dispose();

    kestrel::DisplayObject* root() const { return root_.get(); }
    int32_t order = 0;

    State state() const { return state_; }
    int32_t currentValue() const { return current_; }
    int32_t targetValue() const { return targetValue_; }
    double x() const { return x_; }
    double y() const { return y_; }
    double currentScale() const { return currentScale_; }
    size_t pendingSteps() const { return steps_.size(); }
    size_t wobbles() const { return shakes_.size(); }
    // The count text as shown ("" while hidden or never set).
    std::string labelText() const;
    bool textShown() const;
    bool labelShown() const;
    bool infinityShown() const;
    bool checkShown() const;
    // The check mark's own scale (its pop), horizontal.
    double checkScale() const;
    // The load tags the icon holds, in the order taken.
    const std::vector<std::string>& loadTags() const { return loadTags_; }

    // The curves, for their golden values.
    static const kestrel::Spline& WobbleCurve();
    static const kestrel::Spline& PopCurve();

private:
    struct Step {
        double delay = 0;
        int32_t amount = 1;
    };

    // The symbol, after a load request on its tag when the tag set has it.
    kestrel::DisplayObjectRef createSymbol(const std::string& name);
    kestrel::DisplayObjectRef createPicture(ColorSet& colors, std::string_view taskType);
    void showCount();
    void showCheck(bool pop);
    void place();

    kestrel::ApplicationContext& context_;
    ITaskInfoLayout& layout_;
    kestrel::DisplayObjectRef root_;
    kestrel::DisplayObjectRef pictureHolder_;
    kestrel::DisplayObjectRef labelCircle_;
    kestrel::DisplayObjectRef infinity_;
    kestrel::DisplayRef<kestrel::Text> text_;
    kestrel::DisplayObjectRef checkHolder_;
    kestrel::DisplayRef<kestrel::AnimationContainer> check_;
    kestrel::FXList animations_;

    State state_ = State::Appear;
    double timer_ = 0;
    bool dead_ = false;
    bool everShowed_ = false;
    bool checkShown_ = false;
    bool disposed_ = false;
    int32_t targetValue_ = 0;
    int32_t current_ = 0;
    int32_t goalTarget_ = 0;
    bool needRemove_ = false;
    bool completable_ = false;
    double targetX_ = 0;
    double targetY_ = 0;
    double targetScale_ = 1;
    double x_ = 0;
    double y_ = 0;
    double currentScale_ = 1;
    int32_t lastIndex_ = 0;
    int32_t lastTotal_ = 0;
    std::vector<Step> steps_;
    // Ages, oldest (largest) first.
    std::vector<double> shakes_;
    std::vector<std::string> loadTags_;
    std::vector<std::shared_ptr<kestrel::ResourceTag>> requests_;
};

}  // namespace match3
