#pragma once
// The hint scheduler of one field: while the field waits for the player's move it decides
// which of its three providers (goal, move, gravity) shows next, how long it waits before the
// start and how long the pause after it lasts. It runs on the field the player plays on only
// (the interactive one) and only while hints are allowed (no booster selected).
//
// A wait runs the requested hint, if any; the gravity hint on a room's first turn; on turns
// that are a multiple of GoalHintEveryNthTurn a goal hint and then the secondary loop, on the
// others one main loop (MoveHintsMainLoop move hints, a gravity and a goal hint); then the
// secondary loop (MoveHintsSecondaryPath move hints, a gravity and a goal hint) again and
// again. A cycle that cannot pick anything (no move hints in the secondary loop and neither a
// goal nor a gravity hint) gives up for the frame after one pass through its nine states.

#include <cstdint>

#include "match3/game/field/hint/GoalHinter.h"
#include "match3/game/field/hint/GravityHinter.h"
#include "match3/game/field/hint/MoveHinter.h"
#include "random/JavaLCG.h"

namespace match3 {

class GameField;
class HintType;

class Hinter {
public:
    // The positions of the cycle.
    static constexpr int32_t StateCount = 9;
    // The pause before the next pick once hints are allowed again after a booster selection.
    static constexpr double ForbiddenPause = 0.5;

    explicit Hinter(GameField& field);
    Hinter(const Hinter&) = delete;
    Hinter& operator=(const Hinter&) = delete;

    // What the providers use: the field presenter (only until dispose) and the scheduler's own
    // generator.
    GameField& field() const { return *field_; }
    kestrel::JavaLCG& rng() { return rng_; }

    // One frame of the wait for a move, dt in whole engine ticks.
    void update(double dt);
    // The engine's pending request (none, "move", "goal", "gravity" or "forced-move").
    void requestHint(const HintType* kind) { requestedHint_ = kind; }
    // Ends the wait: the providers forget their hints and the generator is reseeded from the
    // engine's. Nothing on a field that is not interactive.
    void discard();
    // Resets the providers, clears the request, then discards.
    void reset();
    void setInteractive(bool interactive);
    // False while a booster is selected: the current hint goes, and once allowed again the
    // cycle restarts after ForbiddenPause.
    void setAllowHints(bool allow);
    // The player skipped the hint: forwarded to the move provider when it is showing.
    void skipTutorial();
    // Drops the field; every later call does nothing.
    void dispose();

    bool allowHints() const { return allowHints_; }
    bool interactive() const { return interactive_; }
    const IHintProvider* currentHinter() const { return currentHinter_; }
    bool anyHintAlreadyShown() const { return anyHintAlreadyShown_; }
    double delay() const { return delay_; }
    bool initialized() const { return initialized_; }
    const HintType* requestedHint() const { return requestedHint_; }
    int32_t asyncIndex() const { return async_i_; }
    int32_t state() const { return state_; }

private:
    // One attempt: the cycle moves to `next`, and a provider with a hint becomes current.
    bool attempt(IHintProvider& provider, int32_t next, bool requested = false);
    // One step of the cycle at the current state; true once a provider was picked.
    bool cycleStep();
    bool requestStep();
    bool mainMoveStep();
    bool secondaryMoveStep();
    bool turnQualifies() const;

    GameField* field_;
    bool allowHints_ = false;
    IHintProvider* currentHinter_ = nullptr;
    bool anyHintAlreadyShown_ = false;
    double delay_ = 0;
    bool initialized_ = false;
    const HintType* requestedHint_ = nullptr;
    int32_t async_i_ = 0;
    int32_t state_ = 0;
    bool interactive_ = false;
    kestrel::JavaLCG rng_;

public:
    GoalHinter goalHint{*this};
    MoveHinter moveHint{*this};
    GravityHinter gravityHint{*this};
};

}  // namespace match3
