/*
 * Draws a plate's stand-alone piece when it is isolated and nothing otherwise, leaving the picture
 * to the border network. Views come from a shared pool through Make and go back through dispose.
 */
#include "match3/game/field/plate/PlateView.h"

#include "error/Error.h"
#include "match3/game/field/tile/BorderTileNode.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Never destroyed: a flying pickup may give its cloned view back during exit.
kestrel::FreeList<PlateView>& Pool() {
    return kestrel::FreeList<PlateView>::Immortal();
}

}  // namespace

PlateView* PlateView::Make(BorderTileRenderer& renderer, const Side& side) {
    // Called only for its check: an unsuitable side throws here, before a view has been taken from
    // the pool.
    BorderTileNode::GetSideIndex(side);
    PlateView* view = Pool().Take();
    view->initializePlateView(renderer, side);
    return view;
}

void PlateView::initializePlateView(BorderTileRenderer& renderer, const Side& side) {
    renderer_ = &renderer;
    side_ = &side;
    isolatedTile_ = false;
    initializeObjectView();
    setSortLayer(SortLayer::Plate);
}

void PlateView::doOwnRender(GameField*, kestrel::Render2D& render) {
    if (isolatedTile_)
        renderer_->renderIsolatedTile(render, *side_);
}

ObjectView* PlateView::clone() const {
    PlateView* copy = Make(*renderer_, *side_);
    // The copy belongs to no network, so it must be isolated to draw anything, even when the
    // original is not.
    copy->setIsolatedTile(true);
    return copy;
}

void PlateView::dispose() {
    if (!kestrel::FreeList<PlateView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
