/*
 * Supplies pooled views that give a bookshelf piece its sort layer.
 */
#include "match3/game/field/tile/bookshelf/BookshelfPieceView.h"

#include "error/Error.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

BookshelfPieceView* BookshelfPieceView::Make() {
    BookshelfPieceView* view = kestrel::FreeList<BookshelfPieceView>::Shared().Take();
    view->initializeTileView(SortLayer::CoverBookshelf);
    return view;
}

// The liveness check must precede destroy, so that a view already given back throws instead of
// entering the pool twice.
void BookshelfPieceView::dispose() {
    if (!kestrel::FreeList<BookshelfPieceView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<BookshelfPieceView>::Shared().Give(this);
}

}  // namespace match3
