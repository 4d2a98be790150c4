#pragma once
// The move provider of a field's hint scheduler: while the field waits for a move it searches
// the board for moves in the background, and when started it shows one after its delay, for
// its show time (for ever once infinite).
//
// First cut: the timing of a slot (the delays, the visible phase, infinite and skipped
// hints); the background search, the choice of the move, the tutorial answer and the effects
// come with the move hints.

#include "match3/game/field/hint/HintProvider.h"

namespace match3 {

class MoveHinter final : public HintProvider {
public:
    explicit MoveHinter(Hinter& owner) : HintProvider(owner) {}

    bool hasHint() const override { return true; }
    // 0 while the engine's hint configuration holds a request, else BaseHintDelay.
    double getFirstDelay() const override;
    double getPostDelay() const override;
    void initialize() override;
    void start(bool first) override;
    bool update(double dt) override;
    void discard() override { hide(); }
    void reset() override { discard(); }

    // One frame of the background search.
    void passiveUpdate(double dt);
    // The current hint no longer counts down.
    void makeInfinite() { infinite_ = true; }
    // The player skipped the hint: it ends at the next update after its effect is shown.
    void skipTutorial();

private:
    void hide();

    double delay_ = 0;
    bool shown_ = false;
    double showTime_ = 0;
    bool infinite_ = false;
    bool skipped_ = false;
};

}  // namespace match3
