#pragma once
// The base of the views that cover and tile objects own: an object view with the hooks a
// cell-layer object calls as its cell is placed, re-tiled, dropped by the engine and stepped.
// Each hook does nothing here; kinds override what they need.

#include <cstdint>

#include "match3/game/field/view/ObjectView.h"

namespace match3 {

class GameField;

class CellLayerView : public ObjectView {
public:
    virtual void onPlacedInCellPosition(int32_t, int32_t) {}
    // A kind recomputes its look from the cell and its neighbours.
    virtual void updateTile(GameField&, int32_t, int32_t) {}
    // The engine dropped the object's piece.
    virtual void detach() {}
    // Per-frame animation.
    virtual void updateCellLayerView(GameField&, double) {}
    // An idle animation may start; the answer is its extra pause in seconds.
    virtual double nudge(GameField&) { return 0; }

protected:
    CellLayerView() = default;
    // Identity matrix, opacity 1, no token, visible, not moving, at the layer.
    void initializeTileView(int32_t layer) {
        initializeObjectView();
        setSortLayer(layer);
    }
};

}  // namespace match3
