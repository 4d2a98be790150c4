/*
 * Supplies a pooled view without any drawing, so that the cage object has the view initializeTile
 * takes.
 */
#include "match3/game/field/tile/cage/CagePieceView.h"

#include "error/Error.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CagePieceView>& Pool() {
    return kestrel::FreeList<CagePieceView>::Shared();
}

}  // namespace

CagePieceView* CagePieceView::Make() {
    CagePieceView* view = Pool().Take();
    view->initializeTileView(SortLayer::CoverCage);
    return view;
}

ObjectView* CagePieceView::clone() const {
    // The class adds no state, so a fresh view serves as the copy.
    return Make();
}

void CagePieceView::dispose() {
    // A second dispose throws here, before the view could enter the pool twice.
    if (!kestrel::FreeList<CagePieceView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
