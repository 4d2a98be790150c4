/*
 * Draws a plate's border piece and, above it, a picture chosen by the level that Make stores.
 * Views come from a free list and go back through dispose, which runs destroy first, so a pooled
 * view waits at level 0 until Make sets it again.
 */
#include "match3/game/field/plate/TripleBlockerView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/BorderTileNode.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"
#include "math/Matrix2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<TripleBlockerView>& Pool() {
    return kestrel::FreeList<TripleBlockerView>::Immortal();
}

// The quarter turn of a horizontal border's layers, exactly: (1, 0) goes to (0, -1).
const kestrel::Matrix2D HorizontalTurn(0, 1, 0, -1, 0, 0);

}  // namespace

TripleBlockerView* TripleBlockerView::Make(BorderTileRenderer& renderer, const Side& side,
                                           int32_t level) {
    // The index is discarded; standing before Take, the call can throw without a view having left
    // the pool.
    BorderTileNode::GetSideIndex(side);
    TripleBlockerView* view = Pool().Take();
    view->initializePlateView(renderer, side);
    view->setSortLayer(SortLayer::TriplePlate);
    view->level_ = level;
    return view;
}

void TripleBlockerView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    PlateView::doOwnRender(field, render);
    if (field == nullptr)
        return;
    kestrel::DisplayObject* layer = nullptr;
    if (level_ == 1)
        layer = field->resources.tripleBlockerLevel2.get();
    else if (level_ == 2)
        layer = field->resources.tripleBlockerLevel3.get();
    if (layer == nullptr)
        return;
    // A side that steps to another column has a vertical border, which is how the layer pictures
    // are drawn.
    const bool vertical = side().offsetColumn != 0;
    if (vertical) {
        render.render(layer);
        return;
    }
    // The turn covers this one picture; the pop keeps it from reaching whatever is drawn next.
    render.pushMatrix(HorizontalTurn);
    render.render(layer);
    render.popMatrix();
}

ObjectView* TripleBlockerView::clone() const {
    // The current level is copied, so a view reduced from 2 to 1 clones with the second layer's
    // picture.
    TripleBlockerView* copy = Make(renderer(), side(), level_);
    copy->setIsolatedTile(true);
    return copy;
}

void TripleBlockerView::destroy() {
    level_ = 0;
    PlateView::destroy();
}

void TripleBlockerView::dispose() {
    if (!kestrel::FreeList<TripleBlockerView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
