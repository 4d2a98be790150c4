/*
 * Draws the shared basket picture from the field's resources and recycles its views through a
 * pool. The view holds no picture of its own, so it draws nothing without a field or before the
 * resource is there.
 */
#include "match3/game/field/nest/CatsBusketView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<CatsBusketView>& Pool() {
    return kestrel::FreeList<CatsBusketView>::Shared();
}

}  // namespace

CatsBusketView* CatsBusketView::Make() {
    CatsBusketView* view = Pool().Take();
    view->initializeTileView(SortLayer::CoverCatBusket);
    return view;
}

void CatsBusketView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    if (kestrel::DisplayObject* basket = field->resources.coverCatsBusket.get())
        render.render(basket);
}

ObjectView* CatsBusketView::clone() const {
    // A fresh view from the pool is enough, since this class adds no fields to copy.
    return Make();
}

void CatsBusketView::dispose() {
    // Tested before destroy, so a refused call changes nothing.
    if (!kestrel::FreeList<CatsBusketView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
