#include "match3/game/field/tile/TileViewRoad.h"

#include "error/Error.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<TileViewRoad>& Pool() {
    return kestrel::FreeList<TileViewRoad>::Immortal();
}

}  // namespace

TileViewRoad* TileViewRoad::Make(bool built) {
    TileViewRoad* view = Pool().Take();
    view->initializeTileView(SortLayer::TileRoad);
    view->built_ = built;
    return view;
}

void TileViewRoad::dispose() {
    if (!kestrel::FreeList<TileViewRoad>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
