/*
 * Supplies the pooled, invisible view that a multi-cell cover's secondary pieces use; it carries
 * no state beyond its base class.
 */
#include "match3/game/field/cover/MultipieceLoaderView.h"

#include "error/Error.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<MultipieceLoaderView>& Pool() {
    return kestrel::FreeList<MultipieceLoaderView>::Shared();
}

}  // namespace

MultipieceLoaderView* MultipieceLoaderView::Make() {
    MultipieceLoaderView* view = Pool().Take();
    view->initializeTileView(SortLayer::Effect);
    return view;
}

// With no state of its own to copy, a fresh view is already a full clone.
ObjectView* MultipieceLoaderView::clone() const {
    return Make();
}

void MultipieceLoaderView::dispose() {
    if (!kestrel::FreeList<MultipieceLoaderView>::isLive(this))
        throw kestrel::Error("double free");
    // The base teardown must finish before the pool can reuse the view.
    destroy();
    Pool().Give(this);
}

}  // namespace match3
