#pragma once
// The default interaction mode: a swipe from a cell towards a neighbour swaps the two; a tap
// selects a cell and a tap on its neighbour then swaps them; a tap on a chip that works when
// tapped uses it; a long press selects a cell without using it. A swipe made while the board
// is not ready is retried every frame for SWAP_BUFFER field seconds. The mode only decides
// what was meant: the engine's swap evaluation says what is valid and the field makes the
// move and its feedback. In developer builds, on a developer installation, a click with
// Control (or Command) held destroys the cell's content (cascading with Alt).

#include <cstdint>

#include "match3/game/field/interaction/CellHighlight.h"
#include "match3/game/field/interaction/FieldInteractionMode.h"

namespace match3 {

class Coord;
class EngineCell;

class SwapInteraction final : public FieldInteractionMode {
public:
    // Cells the finger must move, more than, to swipe.
    static constexpr double SWAP_DISTANCE = 0.25;
    // Field seconds a pending swipe is retried.
    static constexpr double SWAP_BUFFER = 0.25;
    // Milliseconds of the platform clock after which a press is long.
    static constexpr int64_t LongPressTime = 750;

    explicit SwapInteraction(GameFieldInteraction& parent) : FieldInteractionMode(parent) {}

    void deactivate() override;
    bool onTouchBegin(double x, double y) override;
    void onTouchEnd(double x, double y) override;
    void onTouchMove(double x, double y) override;
    void update(double dt) override;

    EngineCell* captureCell() const { return captureCell_; }
    bool selectedByPress() const { return selectedByPress_; }
    // The selected cell, or null.
    EngineCell* highlightedCell() const { return highlightedCell_; }
    const CellHighlight& highlight() const { return highlight_; }
    bool swapAnnounced() const { return swapAnnounced_; }
    double swapBuffer() const { return swapBuffer_; }

private:
    void onClickOnCell(EngineCell* cell);
    void announceSwap(EngineCell& from, EngineCell& to);
    void trySwap(EngineCell* from, EngineCell* to);
    bool tryUse(EngineCell& cell);
    void selectCell(EngineCell* cell);
    void clearSelection() { selectCell(nullptr); }
    // The active cell at the remembered place, or null.
    EngineCell* cellAt(const Coord* coord) const;

    EngineCell* captureCell_ = nullptr;
    double captureX_ = 0;
    double captureY_ = 0;
    bool selectedByPress_ = false;
    int64_t touchBeginTime_ = 0;
    EngineCell* highlightedCell_ = nullptr;
    CellHighlight highlight_;
    bool swapAnnounced_ = false;
    double swapBuffer_ = 0;
    const Coord* swapFrom_ = nullptr;
    const Coord* swapTo_ = nullptr;
};

}  // namespace match3
