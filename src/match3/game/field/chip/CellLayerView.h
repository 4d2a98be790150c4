#pragma once
// The base of every view that a cover or tile object owns. The owning object calls the hooks
// below at its own moments; each does nothing here, kinds override what they draw or animate.

#include <cstdint>

#include "match3/game/field/view/ObjectView.h"

namespace match3 {

class GameField;

class CellLayerView : public ObjectView {
public:
    // The object was placed at the cell.
    virtual void onPlacedInCellPosition(int32_t row, int32_t column);
    // A queued tile update runs: a kind recomputes its look from the cell and its neighbours.
    virtual void updateTile(GameField& field, int32_t row, int32_t column);
    // The engine dropped the object's piece.
    virtual void detach();
    // Per-frame animation, dt in seconds since the last frame.
    virtual void updateCellLayerView(GameField& field, double dt);
    // May start an idle animation; the answer is the delay (seconds) it adds before the next
    // idle nudge, 0 here.
    virtual double nudge(GameField& field);

protected:
    CellLayerView() = default;
    ~CellLayerView() override = default;

    // The object view's fresh state (identity matrix, opacity 1, no token, visible, not
    // moving) on the given sort layer. Also run when a pooled view is reused.
    void initializeTileView(int32_t layer);
};

}  // namespace match3
