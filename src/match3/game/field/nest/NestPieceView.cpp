/*
 * Draws a single nest picture for both orientations, turning it when the nest is horizontal. The
 * picture is looked up in the field's resources at each render, so the view itself keeps only the
 * direction.
 */
#include "match3/game/field/nest/NestPieceView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Direction.h"
#include "math/Matrix2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<NestPieceView>& Pool() {
    return kestrel::FreeList<NestPieceView>::Shared();
}

}  // namespace

NestPieceView* NestPieceView::Make(const Direction* direction) {
    if (direction == nullptr)
        throw kestrel::Error("nest_without_direction");
    NestPieceView* view = Pool().Take();
    view->initializeTileView(SortLayer::CoverNest);
    view->direction_ = direction;
    return view;
}

// A column offset alone decides; a vertical direction and a missing one both answer false.
bool NestPieceView::horizontal() const {
    return direction_ != nullptr && direction_->offsetColumn != 0;
}

void NestPieceView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    kestrel::DisplayObject* nest = field->resources.cover_nest.get();
    if (nest == nullptr)
        return;
    if (!horizontal()) {
        render.render(nest);
        return;
    }
    kestrel::Matrix2D turn;
    turn.rotate(HorizontalTurn);
    // Push and pop must stay paired, or the turn would carry over to whatever is rendered next.
    render.pushMatrix(turn);
    render.render(nest);
    render.popMatrix();
}

// The copy comes from the same pool and shares the direction pointer, so it needs its own dispose.
ObjectView* NestPieceView::clone() const {
    return Make(direction_);
}

void NestPieceView::dispose() {
    if (!kestrel::FreeList<NestPieceView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
