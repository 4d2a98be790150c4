/*
 * Gives the cell-layer hooks their empty defaults and a nudge pause of zero, and sets up a view's
 * base before its sort layer.
 */
#include "match3/game/field/chip/CellLayerView.h"

namespace match3 {

void CellLayerView::onPlacedInCellPosition(int32_t, int32_t) {}

void CellLayerView::updateTile(GameField&, int32_t, int32_t) {}

void CellLayerView::detach() {}

void CellLayerView::updateCellLayerView(GameField&, double) {}

double CellLayerView::nudge(GameField&) {
    return 0;
}

void CellLayerView::initializeTileView(int32_t layer) {
    initializeObjectView();
    setSortLayer(layer);
}

}  // namespace match3
