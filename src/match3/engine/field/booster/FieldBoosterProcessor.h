#pragma once
// Carries accepted booster moves out on the board. Applying one reports it and queues a
// booster event one tick later; the event holds its own copy of the move, so the submitted
// move may be changed or reused at once. When the event runs, the booster's targets are
// checked again, because the board may have changed in that tick: a target outside the active
// frame, or one the booster may no longer act on, makes the booster do nothing, and the
// listener hears onError "booster_target_gone".
//
// Hammer and mallet hit one cell (the hammer's hit destroys every level at once) and lock it;
// cross, frog line and wand fire arrows from a cell and hit the cell itself, all under one
// fresh hit tag; the hand swaps two chips without a match; the shuffle reshuffles the board.

#include <array>
#include <cstddef>
#include <cstdint>

namespace match3 {

class BoosterMove;
class EngineCell;
class Field;
class Side;

class FieldBoosterProcessor {
public:
    static constexpr const char* TargetGone = "booster_target_gone";

    explicit FieldBoosterProcessor(Field& field) : field_(field) {}
    FieldBoosterProcessor(const FieldBoosterProcessor&) = delete;
    FieldBoosterProcessor& operator=(const FieldBoosterProcessor&) = delete;

    // Reports onBoosterApplied, then queues the booster event at the next tick.
    void applyBooster(BoosterMove& booster);
    // Carries the move out by its kind; "assertion_failed" ("unknown booster move") for a kind
    // it does not know, which the move processor never accepts.
    void process(BoosterMove& booster);
    Field& field() const { return field_; }

private:
    // A hit of the source on the cell, then the cell locked for the hammer's lock time.
    void hitAndLock(EngineCell& cell, int32_t hitID, int32_t flags);
    // Arrows on the sides, each reported before it starts, then the hit of the cell itself.
    template <std::size_t N>
    void fireArrows(EngineCell& cell, const std::array<const Side*, N>& sides, int32_t hitID);
    // Reports the booster whose target at the position (the hand's first cell) is gone.
    void reportGone(const BoosterMove& booster, int32_t row, int32_t column);

    Field& field_;
};

}  // namespace match3
