/*
 * Builds a goal icon's display tree and drives it by time through scaling in, staying, shrinking
 * and being gone. The factories create the icon and run initialize once; previews are also moved
 * past the scale-in. Afterwards onProgress and setTarget mostly record what is wanted, and update
 * moves the position, scale, count and wobbles towards it. Two counts carry this: targetValue_ is
 * what has been announced, current_ is what has landed on screen. dispose ends the animations, the
 * tree and the load requests together.
 */
#include "match3/game/widget/TaskIcon.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "display/atlas/DisplayCollection.h"
#include "display/resource/ResourceTag.h"
#include "display/resource/ResourceTagSet.h"
#include "display/text/Text.h"
#include "display/text/TextStyle.h"
#include "error/KestrelError.h"
#include "fx/combinators/fxb.h"
#include "fx/easing/Spline.h"
#include "fx/props/AnimationContainer.h"
#include "fx/props/InterpProp.h"
#include "fx/props/ObjectAnimator.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/padlock/PadlockTask.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/goal/type/instances/TaskTypeCombo.h"
#include "match3/game/GameScreenContext.h"
#include "match3/game/TaskIconMapping.h"
#include "match3/game/widget/TaskInfoLayout.h"
#include "match3/level/LevelTask.h"
#include "match3/level/LevelTaskType.h"
#include "shell/ApplicationContext.h"

namespace match3 {

namespace {

std::shared_ptr<kestrel::Spline> MakeWobble() {
    return kestrel::SplineSolver::Solve({
        {0, 0, 3.3870427350427352},
        {0.201, 0.26382905982905985, -0.19442735042735046},
        {0.472, -0.09046153846153847, -0.439008547008547},
        {0.735, 0.02762393162393163, 0.17671794871794871},
        {1, 0, 0},
    });
}

std::shared_ptr<kestrel::Spline> MakePop() {
    return kestrel::SplineSolver::Solve({{0, 0, 0}, {0.5, 0.8, 0}, {1, 1, 0}});
}

// Shared path of the factories. If init throws halfway, the icon may already hold load requests
// and part of its tree, so it is disposed before the error goes on.
std::unique_ptr<TaskIcon> Made(kestrel::ApplicationContext& context, ITaskInfoLayout& layout,
                               const std::function<void(TaskIcon&)>& init) {
    auto icon = std::make_unique<TaskIcon>(context, layout);
    try {
        init(*icon);
    } catch (...) {
        icon->dispose();
        throw;
    }
    return icon;
}

// Previews show at full size at once.
void ShowAtOnce(TaskIcon& icon) {
    // Must follow initialize, which sets the timer to 0. With the timer at AppearTime, an update
    // of 0 seconds meets the end condition of the appear state, so the icon takes its full scale
    // and enters Stay without time passing.
    icon.setCompleted();
    icon.update(0);
}

}  // namespace

const kestrel::Spline& TaskIcon::WobbleCurve() {
    // Solved on the first call and then shared by all icons; the static pointer keeps the returned
    // reference valid.
    static const std::shared_ptr<kestrel::Spline> curve = MakeWobble();
    return *curve;
}

const kestrel::Spline& TaskIcon::PopCurve() {
    static const std::shared_ptr<kestrel::Spline> curve = MakePop();
    return *curve;
}

std::unique_ptr<TaskIcon> TaskIcon::MakeFromGoalTask(kestrel::ApplicationContext& context,
                                                     ITaskInfoLayout& layout, Match3Engine& engine,
                                                     GoalTask& task) {
    return Made(context, layout, [&](TaskIcon& icon) {
        icon.initialize(engine.colors(), task.getTaskType()->id(), task.getCurrentCount(),
                        task.getTargetCount(), task.needRemove(), task.isCompletable());
    });
}

std::unique_ptr<TaskIcon> TaskIcon::MakeFromPadlockTask(kestrel::ApplicationContext& context,
                                                        ITaskInfoLayout& layout,
                                                        Match3Engine& engine, PadlockTask& task) {
    return Made(context, layout, [&](TaskIcon& icon) {
        // With needRemove false and completable true, a padlock goal gets its check mark as soon
        // as its count equals a target other than 0.
        icon.initialize(engine.colors(), task.getTaskType()->id(), task.getCurrent(),
                        task.getTarget(), false, true);
    });
}

std::unique_ptr<TaskIcon> TaskIcon::MakeEnginePreview(GameScreenContext& screen,
                                                      ITaskInfoLayout& layout,
                                                      const std::shared_ptr<Level>& level,
                                                      int32_t seed, GoalTask& task) {
    return Made(screen.context(), layout, [&](TaskIcon& icon) {
        icon.initialize(screen.previewColors(level, seed), task.getTaskType()->id(),
                        task.getCurrentCount(), task.getTargetCount(), task.needRemove(), true);
        ShowAtOnce(icon);
    });
}

std::unique_ptr<TaskIcon> TaskIcon::MakePreview(GameScreenContext& screen, ITaskInfoLayout& layout,
                                                const std::shared_ptr<Level>& level, int32_t seed,
                                                const LevelTask& task) {
    // A level task without a type and one with an unknown type id both give null here, and the
    // error is raised before an icon is made.
    const TaskType* type = task.type ? TaskTypeRegistry::Get(task.type->id) : nullptr;
    if (!type)
        throw kestrel::KestrelError(
            "invalid_task_type",
            "a goal preview of the level task type '" +
                std::string(task.type ? task.type->id : std::string_view("none")) +
                "', which the engine does not know");
    return Made(screen.context(), layout, [&](TaskIcon& icon) {
        // The count starts at 0, so the label shows the whole task count; needRemove is true,
        // which rules out the check mark.
        icon.initialize(screen.previewColors(level, seed), type->id(), 0, task.count, true, true);
        ShowAtOnce(icon);
    });
}

TaskIcon::TaskIcon(kestrel::ApplicationContext& context, ITaskInfoLayout& layout)
    : context_(context), layout_(layout) {}

TaskIcon::~TaskIcon() {
    if (!disposed_)
        dispose();
}

kestrel::DisplayObjectRef TaskIcon::createSymbol(const std::string& name) {
    // The tag is the name up to its last dot: "GameUI.TaskComboPlus.TaskComboPlus" gives
    // "GameUI.TaskComboPlus". A name without a dot is its own tag.
    const size_t dot = name.rfind('.');
    const std::string tagName = dot == std::string::npos ? name : name.substr(0, dot);
    kestrel::ResourceTagSet* tags = context_.tags();
    std::shared_ptr<kestrel::ResourceTag> tag = tags ? tags->findTag(tagName) : nullptr;
    if (tag) {
        tag->addLoadRequest();
        // Recorded before anything below can throw, so dispose gives the request back even when
        // creating the symbol fails.
        requests_.push_back(tag);
        loadTags_.push_back(tagName);
    }
    kestrel::DisplayCollection* display = context_.display();
    if (!display)
        throw kestrel::KestrelError("no_display", "a goal icon before the display is made");
    return display->create(name);
}

kestrel::DisplayObjectRef TaskIcon::createPicture(ColorSet& colors, std::string_view taskType) {
    const TaskType* type = TaskTypeRegistry::Get(taskType);
    kestrel::DisplayObjectRef symbol = createSymbol(TaskIconMapping::Get(colors, taskType));
    // A combo goal gets a plain parent node holding its symbol and the plus sign, so initialize
    // can scale and place both as one picture. An unregistered type is null, fails the cast and
    // keeps its single symbol.
    if (!dynamic_cast<const TaskTypeCombo*>(type))
        return symbol;
    kestrel::DisplayObjectRef picture = kestrel::DisplayObject::Make();
    picture->appendChild(symbol.get());
    picture->appendChild(createSymbol(ComboPlusSymbol).get());
    return picture;
}

void TaskIcon::initialize(ColorSet& colors, std::string_view taskType, int32_t current,
                          int32_t target, bool needRemove, bool completable) {
    // A second run would replace the tree and leave the first one without an owner here, so it is
    // refused before anything changes.
    if (root_)
        throw kestrel::KestrelError("icon_initialized", "a goal icon initialised twice");
    // 1. The tree, scaled to 0 and visible.
    root_ = kestrel::DisplayObject::Make();
    root_->transform().setMatrix(kestrel::Matrix2D());
    root_->transform().setUniformScale(0);
    root_->setVisible(true);
    pictureHolder_ = kestrel::DisplayObject::Make();
    pictureHolder_->transform().setPosition(0, -20);
    root_->appendChild(pictureHolder_.get());
    labelCircle_ = createSymbol(LabelCircleSymbol);
    labelCircle_->transform().setPosition(40, 30);
    root_->appendChild(labelCircle_.get());
    infinity_ = createSymbol(InfinitySymbol);
    labelCircle_->appendChild(infinity_.get());
    auto style = std::make_shared<kestrel::TextStyle>();
    style->multiline = false;
    style->wordWrap = false;
    if (kestrel::DisplayCollection* display = context_.display())
        kestrel::TextStyle::CopyFormatTo(*display->getTextFormat(TextFormat), *style->format);
    text_ = kestrel::DisplayObject::Make<kestrel::Text>(style, 100, 80);
    text_->setVerticalAlign(kestrel::VerticalAlign::Center);
    text_->transform().setPosition(-50, -45);
    labelCircle_->appendChild(text_.get());
    checkHolder_ = kestrel::DisplayObject::Make();
    checkHolder_->transform().setPosition(40, 30);
    root_->appendChild(checkHolder_.get());
    check_ = kestrel::DisplayObject::Make<kestrel::AnimationContainer>();
    check_->appendChild(createSymbol(CheckSymbol).get());
    checkHolder_->appendChild(check_.get());
    infinity_->setVisible(false);
    check_->setVisible(false);
    checkShown_ = false;
    timer_ = 0;
    dead_ = false;
    everShowed_ = false;
    state_ = State::Appear;
    // 2. The picture.
    kestrel::DisplayObjectRef picture = createPicture(colors, taskType);
    picture->transform().setUniformScale(0.9);
    picture->transform().setY(5);
    pictureHolder_->appendChild(picture.get());
    // 3, 4.
    steps_.clear();
    shakes_.clear();
    // Both counts start equal, because nothing is in flight yet.
    targetValue_ = current_ = current;
    goalTarget_ = target;
    needRemove_ = needRemove;
    completable_ = completable;
    // A target of 0 means a goal without an end: the infinity mark replaces the number, and the
    // check mark is ruled out below and in update.
    if (goalTarget_ == 0) {
        infinity_->setVisible(true);
        text_->setVisible(false);
    } else {
        showCount();
        infinity_->setVisible(false);
    }
    // 5. Made complete: the check mark without its pop.
    if (!needRemove_ && current_ == goalTarget_ && goalTarget_ != 0 && completable_)
        showCheck(false);
    // 6.
    targetX_ = targetY_ = 0;
    targetScale_ = currentScale_ = 1;
}

void TaskIcon::showCount() {
    // Shows what is still needed: a target of 20 with 5 landed gives "15". The 64-bit subtraction
    // cannot overflow for any two 32-bit counts.
    text_->setText(std::to_string(static_cast<int64_t>(goalTarget_) - current_));
}

void TaskIcon::showCheck(bool pop) {
    text_->setVisible(false);
    labelCircle_->setVisible(false);
    check_->setVisible(true);
    // Remembered so that update does not start the pop again on each frame while the goal stays
    // complete.
    checkShown_ = true;
    if (!pop)
        return;
    // Without an animator the mark simply stays at its normal scale.
    kestrel::ObjectAnimator* animator = check_->getAnimator();
    if (!animator)
        return;
    static const kestrel::EasingPtr popEasing = kestrel::EasingSpline::Make(MakePop());
    animations_.run(kestrel::fxb::timescale(PopTime,
                                            kestrel::fxb::pset(&animator->scaleX, popEasing),
                                            kestrel::fxb::pset(&animator->scaleY, popEasing)));
}

// Splits an increase into steps that land later in update. A target at or below the announced
// count is ignored, so the count never runs backwards.
void TaskIcon::onProgress(int32_t target, double delay) {
    if (target <= targetValue_)
        return;
    const int64_t missing = static_cast<int64_t>(target) - targetValue_;
    const int64_t count = std::min<int64_t>(missing, MaxStepsPerCall);
    for (int64_t i = 0; i < count; ++i) {
        // Each step adds 1 except the last, which takes the rest. For 100 missing, 64 steps are
        // queued: 63 of 1 and one of 37, which sum to 100 again.
        const int32_t amount = i + 1 < count ? 1 : static_cast<int32_t>(missing - (count - 1));
        steps_.push_back({delay, amount});
        // A wobble's age starts negative, so it passes 0 just as its step's delay runs out.
        shakes_.push_back(-delay);
    }
    targetValue_ = target;
    // A new piece may arrive before one announced earlier, so the ages are sorted again, largest
    // first; the blending in update relies on that order.
    std::stable_sort(shakes_.begin(), shakes_.end(), std::greater<double>());
}

void TaskIcon::onTargetChanged(int32_t target) {
    goalTarget_ = target;
    if (text_)
        showCount();
}

void TaskIcon::onCompleted() {
    // Only marks the icon. The Stay state reads the flag once no steps are left, so a removed goal
    // still finishes its scale-in and its count.
    dead_ = true;
    timer_ = 0;
}

void TaskIcon::setTarget(int32_t index, int32_t total) {
    lastIndex_ = index;
    lastTotal_ = total;
    kestrel::Point2D point;
    targetScale_ = layout_.getPosition(index, total, point);
    targetX_ = point.x;
    targetY_ = point.y;
    // Before the first update the icon jumps to its slot, so it does not glide in from (0, 0).
    // Later calls change only the targets, and update does the gliding.
    if (!everShowed_) {
        x_ = targetX_;
        y_ = targetY_;
        currentScale_ = targetScale_;
        place();
    }
}

void TaskIcon::updateLayout() {
    // Clearing the flag makes setTarget jump to the slot, which suits a changed layout better than
    // a glide; the next update sets it again.
    everShowed_ = false;
    setTarget(lastIndex_, lastTotal_);
}

void TaskIcon::place() {
    if (root_ && !disposed_)
        root_->transform().setPosition(x_, y_);
}

void TaskIcon::update(double dt) {
    if (disposed_ || !root_)
        return;
    kestrel::Transform2D& transform = root_->transform();
    // The share of the remaining distance covered in dt, independent of the frame rate. For 0.5 s
    // it is 1 - 0.1 = 0.9; two such updates leave 0.1 × 0.1 = 0.01 of the way, the same as one
    // update of 1 s.
    const double k = 1 - std::pow(EasingBase, dt);
    // 1, 2.
    if (std::hypot(targetX_ - x_, targetY_ - y_) < SnapDistance) {
        x_ = targetX_;
        y_ = targetY_;
    } else {
        x_ += (targetX_ - x_) * k;
        y_ += (targetY_ - y_) * k;
    }
    if (std::abs(targetScale_ - currentScale_) < ScaleSnap)
        currentScale_ = targetScale_;
    else
        currentScale_ += (targetScale_ - currentScale_) * k;
    place();
    // 3.
    timer_ += dt;
    // 4.
    switch (state_) {
        case State::Appear:
            if (timer_ >= AppearTime) {
                transform.setUniformScale(currentScale_);
                state_ = State::Stay;
                timer_ = 0;
            } else {
                // Grows evenly with time: at 0.1 s of 0.4 s the icon has a quarter of its scale.
                transform.setUniformScale(timer_ / AppearTime * currentScale_);
            }
            break;
        case State::Stay: {
            bool landed = false;
            size_t kept = 0;
            // Delays run down only in Stay, so steps queued during the scale-in wait for its end.
            // Landed steps are added to the count, and the others are moved to the front of the
            // same vector in their old order.
            for (Step& step : steps_) {
                step.delay -= dt;
                if (step.delay <= 0) {
                    current_ += step.amount;
                    landed = true;
                } else {
                    steps_[kept++] = step;
                }
            }
            steps_.resize(kept);
            double a = 0;
            kept = 0;
            for (double& age : shakes_) {
                age += dt;
                if (age > WobbleTime)
                    continue;
                if (age > 0) {
                    // The age divided by WobbleTime runs over 0 to 1, the span of the curve.
                    const double v = WobbleCurve().getSample(age / WobbleTime);
                    // A younger wobble fades in over the older ones. At an age of 0.1 s, w is 0.5
                    // and it counts half; from 0.2 s on it replaces them fully. This needs the
                    // oldest first, and since all ages grow by the same dt, the order holds.
                    const double w = std::min(1.0, age / WobbleBlendTime);
                    a = a * (1 - w) + v * w;
                }
                shakes_[kept++] = age;
            }
            shakes_.resize(kept);
            // Stretches one axis and squeezes the other by the same factor, so the area stays
            // equal: a = 0.25 gives 1.25 across and 0.8 down.
            transform.setScaleX((1 + a) * currentScale_);
            transform.setScaleY(currentScale_ / (1 + a));
            // Shrinking and the check mark both wait until the last step has landed. As the test
            // runs on each update in Stay, a goal that becomes completable later gets its mark on
            // the next one.
            if (steps_.empty()) {
                if (dead_) {
                    labelCircle_->setVisible(false);
                    state_ = State::Die;
                    timer_ = 0;
                } else if (!needRemove_ && current_ == goalTarget_ && goalTarget_ != 0 &&
                           completable_ && !checkShown_) {
                    showCheck(true);
                }
            }
            // The text is written once per update, however many steps landed; an endless goal has
            // no number to write.
            if (landed && goalTarget_ != 0)
                showCount();
            break;
        }
        case State::Die:
            if (timer_ >= DisappearTime) {
                root_->setVisible(false);
                // isReplacable holds from here on. The timer restarts and keeps running in Dead,
                // so isDead follows after DeadTime.
                state_ = State::Dead;
                timer_ = 0;
            } else {
                transform.setUniformScale((1 - timer_ / DisappearTime) * currentScale_);
            }
            break;
        case State::Dead:
            break;
    }
    // 5.
    everShowed_ = true;
    animations_.update(dt);
}

void TaskIcon::dispose() {
    if (disposed_)
        return;
    disposed_ = true;
    // The pop animation works on properties of the check mark's animator, so it is stopped before
    // the tree that holds them is disposed.
    animations_.interruptAll();
    if (root_ && !root_->disposed())
        root_->dispose();
    // One removal for each request taken; a tag used by several symbols is listed once per symbol.
    // Clearing the list afterwards keeps the requests from being returned twice.
    for (const std::shared_ptr<kestrel::ResourceTag>& tag : requests_)
        tag->removeLoadRequest();
    requests_.clear();
    steps_.clear();
    shakes_.clear();
}

std::string TaskIcon::labelText() const {
    return text_ && !disposed_ && text_->lastText() ? *text_->lastText() : std::string();
}

bool TaskIcon::textShown() const {
    return text_ && !disposed_ && text_->visible();
}

bool TaskIcon::labelShown() const {
    return labelCircle_ && !disposed_ && labelCircle_->visible();
}

bool TaskIcon::infinityShown() const {
    return infinity_ && !disposed_ && infinity_->visible();
}

bool TaskIcon::checkShown() const {
    return checkShown_;
}

double TaskIcon::checkScale() const {
    // After dispose, or without an animator, the scale reads as 1.
    kestrel::ObjectAnimator* animator = check_ && !disposed_ ? check_->getAnimator() : nullptr;
    return animator ? animator->scaleX.render() : 1;
}

}  // namespace match3
