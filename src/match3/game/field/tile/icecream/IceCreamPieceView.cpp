/*
 * Takes piece views from the shared free list and returns them to it; the live check in dispose
 * turns a second dispose of one view into an error.
 */
#include "match3/game/field/tile/icecream/IceCreamPieceView.h"

#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3 {

IceCreamPieceView* IceCreamPieceView::Make() {
    IceCreamPieceView* view = kestrel::FreeList<IceCreamPieceView>::Shared().Take();
    view->initializeTileView(Layer);
    return view;
}

void IceCreamPieceView::dispose() {
    if (!kestrel::FreeList<IceCreamPieceView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<IceCreamPieceView>::Shared().Give(this);
}

}  // namespace match3
