/*
 * Supplies the pooled view that DucksPieceObject::Make passes to initializeTile, set to the bath's
 * sort layer.
 */
#include "match3/game/field/tile/duck/DucksPieceView.h"

#include "error/Error.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

DucksPieceView* DucksPieceView::Make() {
    DucksPieceView* view = kestrel::FreeList<DucksPieceView>::Shared().Take();
    view->initializeTileView(SortLayer::CoverDucksBath);
    return view;
}

void DucksPieceView::dispose() {
    // Checked before destroy(), so a view already back in the pool is not torn down or given back
    // twice.
    if (!kestrel::FreeList<DucksPieceView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<DucksPieceView>::Shared().Give(this);
}

}  // namespace match3
