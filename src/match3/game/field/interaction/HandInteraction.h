#pragma once
// The hand booster's mode: it swaps two neighbouring cells whatever they make. A swipe from a
// cell towards a neighbour tries the hand at once (one swipe a touch, no retry, no long
// press); a tap selects a cell whose chip can be sent, and a tap on a neighbour of the
// selected cell then tries the hand between them. A refused hand keeps the booster selected
// and the mode's state: the field has shown its feedback. The selection outlives cancelled
// touches and releases off the board.

#include <cstdint>

#include "match3/game/field/interaction/CellHighlight.h"
#include "match3/game/field/interaction/FieldInteractionMode.h"

namespace match3 {

class EngineCell;

class HandInteraction final : public FieldInteractionMode {
public:
    static constexpr const char* Id = "hand";
    // Cells the finger must move, more than, to swipe.
    static constexpr double SWAP_DISTANCE = 0.25;

    explicit HandInteraction(GameFieldInteraction& parent) : FieldInteractionMode(parent) {}

    void deactivate() override;
    bool onTouchBegin(double x, double y) override;
    void onTouchEnd(double x, double y) override;
    void onTouchMove(double x, double y) override;

    EngineCell* captureCell() const { return captureCell_; }
    // The selected source cell, or null.
    EngineCell* highlightedCell() const { return highlightedCell_; }
    const CellHighlight& highlight() const { return highlight_; }

private:
    void onClickOnCell(EngineCell& cell);
    void tryHand(EngineCell& source, EngineCell& target);
    void selectCell(EngineCell* cell);

    EngineCell* captureCell_ = nullptr;
    double captureX_ = 0;
    double captureY_ = 0;
    EngineCell* highlightedCell_ = nullptr;
    CellHighlight highlight_;
};

}  // namespace match3
