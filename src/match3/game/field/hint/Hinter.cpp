/*
 * Runs the hints of a wait as a small state machine driven by update. The first frame of a wait
 * initialises the three providers; later frames count down a delay, update the current provider,
 * or walk cycleStep until attempt finds a provider with a hint. delay_ is both the wait before a
 * start and the pause after an end, told apart by whether currentHinter_ is set. discard puts the
 * cycle back to state 0 for the next wait.
 */
#include "match3/game/field/hint/Hinter.h"

#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/hint/HintType.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"

namespace match3 {

Hinter::Hinter(GameField& field) : field_(&field) {}

void Hinter::update(double dt) {
    if (!field_ || !interactive_)
        return;
    Match3Engine* engine = field_->engine;
    if (!engine || &engine->state() != &EngineState::ReadyForMove || !allowHints_)
        return;
    if (!initialized_) {
        initialized_ = true;
        goalHint.initialize();
        moveHint.initialize();
        gravityHint.initialize();
    }
    moveHint.passiveUpdate(dt);
    if (currentHinter_) {
        // A negative delay_ marks the current provider as started, so start runs once per pick.
        // Even a delay of 0 goes through the countdown and starts on the next update with a
        // positive dt.
        if (delay_ >= 0) {
            delay_ -= dt;
            if (delay_ >= 0)
                return;
            currentHinter_->start(!anyHintAlreadyShown_);
            anyHintAlreadyShown_ = true;
        }
        if (currentHinter_->update(dt))
            return;
        delay_ = currentHinter_->getPostDelay();
        currentHinter_ = nullptr;
    }
    if (!goalHint.hasHint() && !moveHint.hasHint() && !gravityHint.hasHint())
        return;
    if (delay_ >= 0) {
        delay_ -= dt;
        if (delay_ >= 0)
            return;
    }
    // One pass through the states reaches a pick whenever one is possible.
    for (int32_t step = 0; step < StateCount; ++step) {
        if (cycleStep())
            return;
    }
}

bool Hinter::attempt(IHintProvider& provider, int32_t next, bool requested) {
    // The state advances even when the provider has no hint, which lets the loop in update move
    // past it.
    state_ = next;
    if (!provider.hasHint())
        return false;
    currentHinter_ = &provider;
    if (requested)
        delay_ = 0;
    else
        delay_ = anyHintAlreadyShown_ ? provider.getNonFirstDelay() : provider.getFirstDelay();
    return true;
}

bool Hinter::cycleStep() {
    switch (state_) {
        case 0:
            if (requestStep())
                return true;
            [[fallthrough]];
        case 1:
            if (turnQualifies())
                return attempt(goalHint, 2);
            async_i_ = 0;
            return mainMoveStep();
        case 2:
            async_i_ = 0;
            return secondaryMoveStep();
        case 3:
            ++async_i_;
            return mainMoveStep();
        case 4:
            return attempt(goalHint, 5);
        case 5:
            async_i_ = 0;
            return secondaryMoveStep();
        case 6:
            ++async_i_;
            return secondaryMoveStep();
        case 7:
            return attempt(goalHint, 8);
        default:
            async_i_ = 0;
            return secondaryMoveStep();
    }
}

bool Hinter::requestStep() {
    if (requestedHint_ == &HintType::Goal) {
        // Cleared before the attempt, so a request that finds no hint is dropped and the normal
        // cycle continues.
        requestedHint_ = nullptr;
        if (attempt(goalHint, 1, true))
            return true;
    }
    if (requestedHint_ == &HintType::Move) {
        requestedHint_ = nullptr;
        if (attempt(moveHint, 1, true))
            return true;
    }
    if (requestedHint_ == &HintType::ForcedMove) {
        // The request stays: every later pick of the wait is a new infinite move hint.
        if (attempt(moveHint, 0, true)) {
            // The provider starts in a later frame; MoveHinter::start does not clear infinite_, so
            // the setting holds until then.
            moveHint.makeInfinite();
            return true;
        }
    }
    const bool gravity = requestedHint_ == &HintType::Gravity;
    if (field_->engine->roomTurn == 0 || gravity) {
        requestedHint_ = nullptr;
        return attempt(gravityHint, 1, gravity);
    }
    return false;
}

bool Hinter::mainMoveStep() {
    // With MoveHintsMainLoop at 2, state 1 tries a move hint at index 0 and state 3 another at
    // index 1; at index 2 the gravity hint is tried and the cycle goes on to state 4.
    if (async_i_ < field_->constants.MoveHintsMainLoop)
        return attempt(moveHint, 3);
    return attempt(gravityHint, 4);
}

bool Hinter::secondaryMoveStep() {
    if (async_i_ < field_->constants.MoveHintsSecondaryPath)
        return attempt(moveHint, 6);
    return attempt(gravityHint, 7);
}

bool Hinter::turnQualifies() const {
    // A count of 0 (or below) makes no turn qualify rather than divide by it.
    const int32_t every = field_->constants.GoalHintEveryNthTurn;
    return every > 0 && field_->engine->turn() % every == 0;
}

void Hinter::discard() {
    if (!field_ || !interactive_)
        return;
    // requestedHint_ is left alone, so a pending request carries over into the next wait.
    initialized_ = false;
    delay_ = 0;
    state_ = 0;
    anyHintAlreadyShown_ = false;
    currentHinter_ = nullptr;
    // Hints depend on the engine's state alone and never draw from its generator.
    if (Match3Engine* engine = field_->engine)
        rng_.scrambleFrom(engine->rng().rng());
    goalHint.discard();
    moveHint.discard();
    gravityHint.discard();
}

void Hinter::reset() {
    // A disposed scheduler has no field to take its providers' effects off.
    if (!field_) {
        requestedHint_ = nullptr;
        return;
    }
    goalHint.reset();
    moveHint.reset();
    gravityHint.reset();
    requestedHint_ = nullptr;
    discard();
}

void Hinter::setInteractive(bool interactive) {
    interactive_ = interactive;
    // On switching off, the providers are still reset, but the final discard returns early; update
    // ignores the remaining cycle state until switching on clears it.
    reset();
}

void Hinter::setAllowHints(bool allow) {
    if (allow == allowHints_)
        return;
    allowHints_ = allow;
    if (allow)
        return;
    if (IHintProvider* current = currentHinter_) {
        currentHinter_ = nullptr;
        current->discard();
    }
    // update returns early while hints are forbidden, so this pause begins to run once they are
    // allowed again. initialized_ stays set, so the providers are not initialised anew.
    delay_ = ForbiddenPause;
    state_ = 0;
}

void Hinter::skipTutorial() {
    if (currentHinter_ == &moveHint)
        moveHint.skipTutorial();
}

void Hinter::dispose() {
    field_ = nullptr;
}

}  // namespace match3
