/*
 * Takes pooled views, fills them through the tiled base and hands them back on dispose. Since the
 * base may pick a layer of its own, creating a view and changing its level both end by setting the
 * butterfly layer.
 */
#include "match3/game/field/cover/TileViewButterfly.h"

#include "error/Error.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Never destroyed: a flying pickup may give its cloned view back during exit.
kestrel::FreeList<TileViewButterfly>& Pool() {
    return kestrel::FreeList<TileViewButterfly>::Immortal();
}

}  // namespace

TileViewButterfly* TileViewButterfly::Make(TileRenderer& renderer, int32_t tiledType, int32_t layer,
                                           int32_t level) {
    TileViewButterfly* view = Pool().Take();
    view->initializeTiledView(renderer, tiledType, layer, level);
    view->setSortLayer(SortLayer::ButterflyTiles);
    return view;
}

void TileViewButterfly::update_level(int32_t level) {
    TiledView::update_level(level);
    setSortLayer(SortLayer::ButterflyTiles);
}

void TileViewButterfly::onPlacedInCellPosition(int32_t, int32_t) {}

ObjectView* TileViewButterfly::clone() const {
    // Make sets the butterfly layer after initializing, so the one passed here does not last.
    TileViewButterfly* copy = Make(renderer(), tiledType(), sortLayer(), getLevel());
    cloneData(*copy);
    return copy;
}

void TileViewButterfly::dispose() {
    // Tested before destroy, so a refused call leaves the view untouched.
    if (!kestrel::FreeList<TileViewButterfly>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
