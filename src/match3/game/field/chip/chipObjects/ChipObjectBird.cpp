#include "match3/game/field/chip/chipObjects/ChipObjectBird.h"

#include <limits>

#include "error/Error.h"
#include "error/KestrelError.h"
#include "match3/engine/field/chip/EngineChipBird.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipViewSpecial.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/BaseFieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<ChipObjectBird>& Pool() {
    return kestrel::FreeList<ChipObjectBird>::Shared();
}

double Uniform() {
    return kestrel::platform::Platform::random().uniform();
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

ChipObjectBird* ChipObjectBird::Make(const EngineChipBird& chip) {
    return Take(&chip, chip.state);
}

ChipObjectBird* ChipObjectBird::MakeShowing(int32_t state) {
    return Take(nullptr, state);
}

ChipObjectBird* ChipObjectBird::Take(const EngineChipBird* chip, int32_t state) {
    // Level data may hold any state; the engine knows only asleep (1) and awake (0).
    const int32_t level = state == EngineChipBird::STATE_SLEEPY ? 1 : 0;
    ChipViewBird* view = ChipViewBird::Make(level);
    ChipObjectBird* bird = Pool().Take();
    if (!bird->disposed_) {
        view->dispose();
        throw kestrel::Error("double dispose");
    }
    bird->disposed_ = false;
    // Only read: the bird asks the engine bird's state and never changes it.
    bird->chip_ = const_cast<EngineChipBird*>(chip);
    bird->knownState_ = level;
    bird->initialize(*view);
    // Birds made together do not breathe in step.
    bird->breath_.setPhase(Uniform());
    bird->viewTransform()->scaleX.setBase(ViewScale);
    bird->viewTransform()->scaleY.setBase(ViewScale);
    bird->breath_.make(*bird->viewTransform());
    bird->animationTimer_ = 0;
    bird->willLurk_ = false;
    bird->activeEffect_ = nullptr;
    if (level == 1) {
        bird->state_ = STATE_SLEEPING;
    } else {
        bird->state_ = STATE_AWAKE;
        bird->breath_.resume();
    }
    return bird;
}

ChipViewBird* ChipObjectBird::birdView() const {
    return dynamic_cast<ChipViewBird*>(view());
}

int32_t ChipObjectBird::engineState() const {
    if (const EngineChipBird* bird = chip_.get())
        return bird->state == EngineChipBird::STATE_SLEEPY ? 1 : 0;
    return knownState_;
}

void ChipObjectBird::startAnimation(Template FieldResourceCatalogue::*effect, int32_t state,
                                    double seconds) {
    GameField* owner = field();
    if (!owner)
        throw kestrel::KestrelError("illegal_state",
                                    "ChipObjectBird: an animation needs the bird on a field");
    // Made first: a template that cannot be shown leaves the bird as it was.
    EffectObject* made = owner->createEffect(owner->resources.*effect, SortLayer::AfterParent);
    view()->setVisible(false);
    dropEffect();
    made->attachToObject(*this, BaseFieldObject::ATTACH_TO_VIEW);
    made->containerTransform()->y.setBase(EffectOffsetY);
    made->listen(*this);
    activeEffect_ = made;
    animationTimer_ = seconds;
    state_ = state;
}

void ChipObjectBird::dropEffect() {
    if (!activeEffect_)
        return;
    EffectObject* effect = activeEffect_;
    activeEffect_ = nullptr;
    effect->unlisten(*this);
    effect->stopImmediate();
}

void ChipObjectBird::startWakingUp() {
    startAnimation(&FieldResourceCatalogue::chipBirdWakeUpEffect, STATE_WAKING_UP, WakeUpSeconds);
    if (ChipViewBird* shown = birdView())
        shown->decreaseLevel(0);
}

void ChipObjectBird::startGoingToSleep() {
    startAnimation(&FieldResourceCatalogue::chipBirdToSleepEffect, STATE_GOING_TO_SLEEP,
                   ToSleepSeconds);
    if (ChipViewBird* shown = birdView())
        shown->restoreLevel(1);
}

void ChipObjectBird::startLurking() {
    startAnimation(&FieldResourceCatalogue::chipBirdLurkingEffect, STATE_LURKING, LurkSeconds);
    breath_.stop();
}

void ChipObjectBird::becomeAwake() {
    breath_.start();
    state_ = STATE_AWAKE;
    view()->setVisible(true);
}

void ChipObjectBird::animationEnded() {
    const bool asleep = !engineAwake();
    switch (state_) {
        case STATE_WAKING_UP:
            if (asleep)
                startGoingToSleep();
            else
                becomeAwake();
            break;
        case STATE_LURKING:
            willLurk_ = false;
            if (asleep)
                startGoingToSleep();
            else
                becomeAwake();
            break;
        case STATE_GOING_TO_SLEEP:
            if (asleep) {
                state_ = STATE_SLEEPING;
                view()->setVisible(true);
            } else {
                startWakingUp();
            }
            break;
        default:
            break;
    }
}

void ChipObjectBird::onLevelDestroyed() {
    knownState_ = 0;
    if (state_ == STATE_SLEEPING || state_ == STATE_GOING_TO_SLEEP)
        startWakingUp();
    if (ChipViewBird* shown = birdView())
        shown->decreaseLevel(engineState());
}

void ChipObjectBird::onLevelRestored() {
    knownState_ = 1;
    willLurk_ = false;
    if (state_ == STATE_WAKING_UP || state_ == STATE_AWAKE || state_ == STATE_LURKING)
        startGoingToSleep();
}

double ChipObjectBird::nudge() {
    if (state_ != STATE_AWAKE || !engineAwake() || willLurk_ || !field())
        return NaN;
    const GameConstants& constants = field()->constants;
    if (Uniform() < constants.BirdLurkingChance) {
        willLurk_ = true;
        return constants.BirdLurkingDelay;
    }
    return NaN;
}

void ChipObjectBird::preupdate(double dt) {
    const bool awake = state_ == STATE_AWAKE;
    if (awake && !breath_.breathing())
        breath_.start();
    if (breath_.breathing()) {
        const BirdBreath::Step step = breath_.advance(dt);
        if (step == BirdBreath::Step::Wrapped && willLurk_ && engineAwake())
            startLurking();
        else if (step != BirdBreath::Step::Within && !awake)
            // A bird that left the awake state finishes its half breath, so nothing jumps.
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

void ChipObjectBird::onDisposed(FieldObject& object) {
    if (&object == activeEffect_)
        activeEffect_ = nullptr;
    else
        ChipObject::onDisposed(object);
}

void ChipObjectBird::destroy() {
    // The effect rides on the bird's view and ends with it; a pooled bird must not hear of it.
    if (activeEffect_) {
        activeEffect_->unlisten(*this);
        activeEffect_ = nullptr;
    }
    ChipObject::destroy();
    // The transform's reset detached the breath layers; only now may they go.
    breath_.release();
    chip_.reset();
}

void ChipObjectBird::dispose() {
    if (!kestrel::FreeList<ChipObjectBird>::isLive(this) || disposed_)
        throw kestrel::Error("double dispose");
    disposed_ = true;
    destroy();
    Pool().Give(this);
}

}  // namespace match3
