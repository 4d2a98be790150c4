/*
 * Takes box views from one free list per view type, draws the shared box picture from the field's
 * resources, and returns the views on dispose. Make puts a view on its layer before handing it
 * out, and Give tears it down before it can be reused.
 */
#include "match3/game/field/tile/jewel/JewelBoxView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

template <class View>
View* Take() {
    return kestrel::FreeList<View>::Shared().Take();
}

template <class View>
void Give(View* view) {
    // A view that is not live was given back already; throwing keeps it from entering the list
    // twice and being handed to two boxes.
    if (!kestrel::FreeList<View>::isLive(view))
        throw kestrel::Error("double free");
    view->destroy();
    kestrel::FreeList<View>::Shared().Give(view);
}

}  // namespace

JewelBoxView* JewelBoxView::Make() {
    JewelBoxView* view = Take<JewelBoxView>();
    view->initializeTileView(SortLayer::CoverJewelBox);
    return view;
}

void JewelBoxView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    // Without a field or a loaded picture nothing is drawn.
    if (field != nullptr && field->resources.coverJewelBox)
        render.render(field->resources.coverJewelBox.get());
}

void JewelBoxView::dispose() {
    Give(this);
}

JewelSmallBoxView* JewelSmallBoxView::Make() {
    JewelSmallBoxView* view = Take<JewelSmallBoxView>();
    view->initializeTileView(SortLayer::CoverJewelBox);
    return view;
}

void JewelSmallBoxView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field != nullptr && field->resources.coverJewelSmallBox)
        render.render(field->resources.coverJewelSmallBox.get());
}

void JewelSmallBoxView::dispose() {
    Give(this);
}

}  // namespace match3
