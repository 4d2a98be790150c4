#include "match3/game/field/nest/SleepyBird.h"

#include <limits>
#include <memory>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/BaseFieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Transform2D.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

using kestrel::Record;

namespace {

kestrel::FreeList<SleepyBird>& Pool() {
    return kestrel::FreeList<SleepyBird>::Shared();
}

double Uniform() {
    return kestrel::platform::Platform::random().uniform();
}

}  // namespace

SleepyBird* SleepyBird::Make(int32_t status) {
    if (status != STATUS_AWAKE && status != STATUS_ASLEEP)
        throw kestrel::KestrelError("bad_bird_status",
                                    "SleepyBird.Make: unknown status $(status) (0 awake, 1 asleep)",
                                    std::make_shared<Record>(Record{{"status", status}}));
    SleepyBird* bird = Pool().Take();
    bird->initializeBird(status);
    return bird;
}

void SleepyBird::initializeBird(int32_t status) {
    view_ = ObjectViewProxy::Make(this, SortLayer::CoverNestItems);
    targetState_ = status;
    viewState_ = status;
    initializeFieldObject();
    // Birds made together do not breathe in step.
    breath_.setPhase(Uniform());
    viewTransform()->scaleX.setBase(ViewScale);
    viewTransform()->scaleY.setBase(ViewScale);
    breath_.make(*viewTransform());
    animationTimer_ = 0;
    willLurk_ = false;
    if (viewState_ == STATUS_ASLEEP) {
        state_ = STATE_SLEEPING;
    } else {
        state_ = STATE_AWAKE;
        breath_.resume();
    }
    target_ = nullptr;
    activeEffect_ = nullptr;
}

void SleepyBird::startAnimation(Template FieldResourceCatalogue::*effect, int32_t state,
                                double seconds) {
    GameField* owner = field();
    if (!owner)
        throw kestrel::KestrelError("illegal_state",
                                    "SleepyBird: a state animation needs the bird on a field");
    // Made first: a template that cannot be shown leaves the bird as it was.
    EffectObject* made = owner->createEffect(owner->resources.*effect, SortLayer::AfterParent);
    view_->setVisible(false);
    dropEffect();
    made->attachToObject(*this, BaseFieldObject::ATTACH_TO_VIEW);
    made->containerTransform()->y.setBase(EffectOffsetY);
    made->listen(*this);
    activeEffect_ = made;
    animationTimer_ = seconds;
    state_ = state;
}

void SleepyBird::dropEffect() {
    if (!activeEffect_)
        return;
    EffectObject* effect = activeEffect_;
    activeEffect_ = nullptr;
    effect->unlisten(*this);
    effect->stopImmediate();
}

void SleepyBird::startWakingUp() {
    startAnimation(&FieldResourceCatalogue::chipBirdWakeUpEffect, STATE_WAKING_UP, WakeUpSeconds);
    viewState_ = STATUS_AWAKE;
}

void SleepyBird::startGoingToSleep() {
    startAnimation(&FieldResourceCatalogue::chipBirdToSleepEffect, STATE_GOING_TO_SLEEP,
                   ToSleepSeconds);
    viewState_ = STATUS_ASLEEP;
}

void SleepyBird::startLurking() {
    startAnimation(&FieldResourceCatalogue::chipBirdLurkingEffect, STATE_LURKING, LurkSeconds);
    breath_.stop();
}

void SleepyBird::becomeAwake() {
    breath_.start();
    state_ = STATE_AWAKE;
    view_->setVisible(true);
}

void SleepyBird::animationEnded() {
    const bool wantsSleep = targetState_ == STATUS_ASLEEP;
    switch (state_) {
        case STATE_WAKING_UP:
            if (wantsSleep)
                startGoingToSleep();
            else
                becomeAwake();
            break;
        case STATE_LURKING:
            willLurk_ = false;
            if (wantsSleep)
                startGoingToSleep();
            else
                becomeAwake();
            break;
        case STATE_GOING_TO_SLEEP:
            if (wantsSleep) {
                state_ = STATE_SLEEPING;
                view_->setVisible(true);
            } else {
                startWakingUp();
            }
            break;
        default:
            break;
    }
}

void SleepyBird::onLevelDestroyed() {
    if (state_ == STATE_SLEEPING || state_ == STATE_GOING_TO_SLEEP)
        startWakingUp();
    viewState_ = STATUS_AWAKE;
    targetState_ = STATUS_AWAKE;
}

void SleepyBird::onLevelRestored() {
    willLurk_ = false;
    if (state_ == STATE_WAKING_UP || state_ == STATE_AWAKE || state_ == STATE_LURKING)
        startGoingToSleep();
    targetState_ = STATUS_ASLEEP;
}

double SleepyBird::nudge() {
    if (state_ != STATE_AWAKE || targetState_ != STATUS_AWAKE || willLurk_ || !field())
        return std::numeric_limits<double>::quiet_NaN();
    const GameConstants& constants = field()->constants;
    if (Uniform() < constants.BirdLurkingChance) {
        willLurk_ = true;
        return constants.BirdLurkingDelay;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

void SleepyBird::preupdate(double dt) {
    const bool awake = state_ == STATE_AWAKE;
    if (awake && !breath_.breathing())
        breath_.start();
    if (breath_.breathing()) {
        const BirdBreath::Step step = breath_.advance(dt);
        if (step == BirdBreath::Step::Wrapped && willLurk_ && targetState_ == STATUS_AWAKE)
            startLurking();
        else if (step != BirdBreath::Step::Within && !awake)
            // A bird that left the awake state finishes its half breath.
            breath_.stop();
        else
            breath_.apply();
    }
    if (state_ == STATE_WAKING_UP || state_ == STATE_LURKING || state_ == STATE_GOING_TO_SLEEP) {
        animationTimer_ -= dt;
        if (animationTimer_ <= 0)
            animationEnded();
    }
}

bool SleepyBird::ridesOnThis(const FieldObject& object) const {
    // Every attach of a bird or a multi-view object is checked, so the chain has no cycle.
    for (const FieldObject* link = &object; link;) {
        if (link == this)
            return true;
        if (const auto* bird = dynamic_cast<const SleepyBird*>(link))
            link = bird->target_;
        else if (const auto* base = dynamic_cast<const BaseFieldObject*>(link))
            link = base->target();
        else
            link = nullptr;
    }
    return false;
}

void SleepyBird::snapToTarget() {
    kestrel::Matrix2D carried;
    target_->getConcatenatedContainerMatrix(carried);
    kestrel::Transform2D own;
    getContainerTransform(own);
    kestrel::Transform2D placed;
    placed.setMatrix(carried);
    placed.append(own.matrix(), placed);
    placed.invalidateDecomposition();
    kestrel::PropTransform2D& container = *containerTransform();
    container.resetToTransform(placed);
    container.alpha.setBase(container.alpha.base() * target_->concatenatedContainerAlpha());
}

void SleepyBird::attachTo(FieldObject* target) {
    if (target_) {
        snapToTarget();
        target_->unlisten(*this);
        target_ = nullptr;
    }
    if (!target)
        return;
    if (ridesOnThis(*target)) {
        kestrel::Log.error(LogSender,
                           "$(class) can't be attached to itself or to an object riding on it",
                           Record{{"class", className()}});
        return;
    }
    target_ = target;
    target_->listen(*this);
}

void SleepyBird::onDisposed(FieldObject& object) {
    if (&object == activeEffect_)
        activeEffect_ = nullptr;
    else if (&object == target_)
        attachTo(nullptr);
}

void SleepyBird::onTagNotified(FieldObject&, const std::string&, const std::string&) {}

void SleepyBird::onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) {}

void SleepyBird::render(ObjectViewProxy&, GameField* owner, kestrel::Render2D& render) {
    if (!owner)
        return;
    const auto& picture = owner->resources.chip_birds[static_cast<size_t>(viewState_)];
    if (picture)
        render.render(picture.get());
}

void SleepyBird::prerender() {
    getConcatenatedMatrix(view_->matrix());
    view_->setAlpha(concatenatedAlpha());
}

ObjectView* SleepyBird::primaryView() const {
    return view_;
}

void SleepyBird::onOrderTokenChanged(OrderToken* token) {
    view_->setToken(token);
}

void SleepyBird::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    field.viewContainer.addView(*view_);
}

void SleepyBird::onRemovedFromField() {
    if (GameField* owner = field())
        owner->viewContainer.removeView(*view_);
    FieldObject::onRemovedFromField();
}

void SleepyBird::getConcatenatedContainerMatrix(kestrel::Matrix2D& matrix) {
    if (!target_)
        FieldObject::getConcatenatedContainerMatrix(matrix);
    else
        getContainerMatrixOn(*target_, matrix);
}

double SleepyBird::concatenatedContainerAlpha() {
    const double own = FieldObject::concatenatedContainerAlpha();
    return target_ ? own * target_->concatenatedContainerAlpha() : own;
}

void SleepyBird::destroy() {
    if (target_)
        attachTo(nullptr);
    // The effect rides on the bird's view and ends when the view goes; a pooled bird must not
    // hear of its end.
    if (activeEffect_) {
        activeEffect_->unlisten(*this);
        activeEffect_ = nullptr;
    }
    FieldObject::destroy();
    breath_.release();
    if (view_) {
        view_->dispose();
        view_ = nullptr;
    }
}

void SleepyBird::dispose() {
    if (!kestrel::FreeList<SleepyBird>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
