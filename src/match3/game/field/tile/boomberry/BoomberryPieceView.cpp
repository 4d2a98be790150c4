/*
 * Draws the plate under the berries from a picture held by the field's resources, so pooled views
 * carry no picture of their own.
 */
#include "match3/game/field/tile/boomberry/BoomberryPieceView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

BoomberryPieceView* BoomberryPieceView::Make() {
    BoomberryPieceView* view = kestrel::FreeList<BoomberryPieceView>::Shared().Take();
    view->initializeTileView(SortLayer::CoverBoomberryPlate);
    return view;
}

// The picture is fetched through the field at each render; without a field or a loaded picture
// nothing is drawn.
void BoomberryPieceView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field != nullptr && field->resources.coverBoomberryPlate)
        render.render(field->resources.coverBoomberryPlate.get());
}

// Throws for a view already given back, before destroy can run on it twice.
void BoomberryPieceView::dispose() {
    if (!kestrel::FreeList<BoomberryPieceView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<BoomberryPieceView>::Shared().Give(this);
}

}  // namespace match3
