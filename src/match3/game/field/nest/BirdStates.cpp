/*
 * Runs a timed state machine for a bird. start sets up the view, then preupdate moves the breath
 * and counts the running animation down; when the count is spent, animationEnded picks the next
 * state from birdWantsSleep. Animations go through startAnimation, which hides the bird, swaps the
 * effect and sets timer and state together. start must come before preupdate, since the breath
 * writes through layers that start makes.
 */
#include "match3/game/field/nest/BirdStates.h"

#include <limits>

#include "error/KestrelError.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/BaseFieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

double Uniform() {
    return kestrel::platform::Platform::random().uniform();
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

void BirdStates::start(bool asleep) {
    breath_.setPhase(Uniform());
    object_.viewTransform()->scaleX.setBase(ViewScale);
    object_.viewTransform()->scaleY.setBase(ViewScale);
    breath_.make(*object_.viewTransform());
    animationTimer_ = 0;
    willLurk_ = false;
    activeEffect_ = nullptr;
    if (asleep) {
        state_ = STATE_SLEEPING;
    } else {
        state_ = STATE_AWAKE;
        // resume keeps the random phase set above; breath_.start() would put it back to 0.
        breath_.resume();
    }
}

void BirdStates::startAnimation(Template FieldResourceCatalogue::*effect, int32_t state,
                                double seconds) {
    GameField* owner = object_.field();
    if (!owner)
        throw kestrel::KestrelError("illegal_state", offFieldMessage_);
    EffectObject* made = owner->createEffect(owner->resources.*effect, SortLayer::AfterParent);
    bird_.showBird(false);
    // The old effect goes only after the new one exists, so a throw from createEffect leaves the
    // old effect, timer and state in place.
    dropEffect();
    made->attachToObject(object_, BaseFieldObject::ATTACH_TO_VIEW);
    made->containerTransform()->y.setBase(EffectOffsetY);
    made->listen(listener_);
    activeEffect_ = made;
    animationTimer_ = seconds;
    state_ = state;
}

void BirdStates::dropEffect() {
    if (!activeEffect_)
        return;
    EffectObject* effect = activeEffect_;
    // The pointer is cleared and the listener taken off before the stop, so ending the old effect
    // cannot be reported back to the bird as the end of its current one.
    activeEffect_ = nullptr;
    effect->unlisten(listener_);
    effect->stopImmediate();
}

void BirdStates::startWakingUp() {
    startAnimation(&FieldResourceCatalogue::chipBirdWakeUpEffect, STATE_WAKING_UP, WakeUpSeconds);
    // Told after startAnimation, which throws when the bird is on no field; the bird then does not
    // hear of a wake that never began.
    bird_.birdStartsWaking();
}

void BirdStates::startGoingToSleep() {
    startAnimation(&FieldResourceCatalogue::chipBirdToSleepEffect, STATE_GOING_TO_SLEEP,
                   ToSleepSeconds);
    bird_.birdStartsSleeping();
}

void BirdStates::startLurking() {
    startAnimation(&FieldResourceCatalogue::chipBirdLurkingEffect, STATE_LURKING, LurkSeconds);
    breath_.stop();
}

void BirdStates::becomeAwake() {
    breath_.start();
    state_ = STATE_AWAKE;
    bird_.showBird(true);
}

void BirdStates::animationEnded() {
    const bool asleep = bird_.birdWantsSleep();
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
                bird_.showBird(true);
            } else {
                startWakingUp();
            }
            break;
        default:
            break;
    }
}

void BirdStates::onLevelDestroyed() {
    if (state_ == STATE_SLEEPING || state_ == STATE_GOING_TO_SLEEP)
        startWakingUp();
}

void BirdStates::onLevelRestored() {
    willLurk_ = false;
    // A waking or lurking bird is cut short here: startAnimation drops its effect and sets the
    // timer to the full ToSleepSeconds.
    if (state_ == STATE_WAKING_UP || state_ == STATE_AWAKE || state_ == STATE_LURKING)
        startGoingToSleep();
}

double BirdStates::nudge() {
    GameField* owner = object_.field();
    if (state_ != STATE_AWAKE || bird_.birdWantsSleep() || willLurk_ || !owner)
        return NaN;
    const GameConstants& constants = owner->constants;
    // The random number is drawn last, so a bird refused by the checks above uses none up. A
    // planned lurk waits in willLurk_ until the breath wraps in preupdate.
    if (Uniform() < constants.BirdLurkingChance) {
        willLurk_ = true;
        return constants.BirdLurkingDelay;
    }
    return NaN;
}

void BirdStates::preupdate(double dt) {
    const bool awake = state_ == STATE_AWAKE;
    if (awake && !breath_.breathing())
        breath_.start();
    if (breath_.breathing()) {
        const BirdBreath::Step step = breath_.advance(dt);
        if (step == BirdBreath::Step::Wrapped && willLurk_ && !bird_.birdWantsSleep())
            startLurking();
        else if (step != BirdBreath::Step::Within && !awake)
            // A bird that left the awake state finishes its half breath, so nothing jumps.
            breath_.stop();
        else
            breath_.apply();
    }
    // state_ is read afresh, so a lurk begun just above already pays for this step: with a dt of
    // 0.05 its timer goes from 2 to 1.95.
    if (state_ == STATE_WAKING_UP || state_ == STATE_LURKING || state_ == STATE_GOING_TO_SLEEP) {
        animationTimer_ -= dt;
        // The timer, not the effect, ends the animation. Time below 0 is not carried over, as a
        // following animation sets its own full length.
        if (animationTimer_ <= 0)
            animationEnded();
    }
}

bool BirdStates::forgetEffect(const FieldObject& object) {
    if (&object != activeEffect_)
        return false;
    activeEffect_ = nullptr;
    return true;
}

void BirdStates::unwatchEffect() {
    if (!activeEffect_)
        return;
    // Unlike dropEffect, this does not stop the effect; it only cuts the tie to the listener.
    activeEffect_->unlisten(listener_);
    activeEffect_ = nullptr;
}

}  // namespace match3
