/*
 * Draws a coloured stone by asking the field's shared pictures for its colour and level at each
 * render, so a level lowered by destroyLayer shows at the next draw with no picture to swap.
 */
#include "match3/game/field/tile/coloredstone/ColoredStoneView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/coloredstone/ColoredStoneResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<ColoredStoneView>& Pool() {
    return kestrel::FreeList<ColoredStoneView>::Shared();
}

}  // namespace

ColoredStoneView* ColoredStoneView::Make(const Color* color, int32_t level) {
    ColoredStoneView* view = Pool().Take();
    view->initializeTileView(SortLayer::CoverStone);
    view->color_ = color;
    view->level_ = level;
    return view;
}

void ColoredStoneView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (!field)
        return;
    // The level is limited by pictureFor, so a level of 4 draws the third picture; a null answer
    // draws nothing.
    if (kestrel::DisplayObject* picture =
            field->resources.coloredStoneResources().pictureFor(color_, level_))
        render.render(picture);
}

ObjectView* ColoredStoneView::clone() const {
    return Make(color_, level_);
}

void ColoredStoneView::dispose() {
    if (!kestrel::FreeList<ColoredStoneView>::isLive(this))
        throw kestrel::Error("double free");
    // The view is cleaned up before Give, because after that the pool may hand it out again
    // through Make.
    destroy();
    Pool().Give(this);
}

}  // namespace match3
