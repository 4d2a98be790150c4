/*
 * Pools the views of magic boxes: Make takes one from the free list and sets its layer, and
 * dispose returns it.
 */
#include "match3/game/field/tile/magicbox/MagicBoxView.h"

#include "error/Error.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

MagicBoxView* MagicBoxView::Make() {
    MagicBoxView* view = kestrel::FreeList<MagicBoxView>::Shared().Take();
    view->initializeTileView(SortLayer::CoverMagicBox);
    return view;
}

// The clone is a newly made view; nothing of this one is carried over.
ObjectView* MagicBoxView::clone() const {
    return Make();
}

void MagicBoxView::dispose() {
    if (!kestrel::FreeList<MagicBoxView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<MagicBoxView>::Shared().Give(this);
}

}  // namespace match3
