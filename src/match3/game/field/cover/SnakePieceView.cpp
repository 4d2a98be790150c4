/*
 * Draws a snake piece from the field's shared pictures, placed by a matrix built from its mirror,
 * flip and vertical flags. Make fills a pooled view with these values, rendering reads them afresh
 * each time, and clone passes them to Make again.
 */
#include "match3/game/field/cover/SnakePieceView.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Point2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<SnakePieceView>& Pool() {
    return kestrel::FreeList<SnakePieceView>::Immortal();
}

}  // namespace

SnakePieceView* SnakePieceView::Make(int32_t type, bool mirror, bool flip, bool vertical) {
    SnakePieceView* view = Pool().Take();
    view->initializeTileView(SortLayer::CoverSnake);
    view->type_ = type;
    view->mirror_ = mirror;
    view->flip_ = flip;
    view->vertical_ = vertical;
    return view;
}

// The matrix arguments run row by row: x scale, x from y, x offset, then the same for y.
// Unmirrored and vertical, the eye point (30, -28.5) becomes (28.5, 30); mirrored and horizontal,
// it becomes (-30, -28.5).
kestrel::Matrix2D SnakePieceView::Orientation(bool mirror, bool flip, bool vertical) {
    const double sx = mirror ? -1 : 1;
    const double sy = flip ? -1 : 1;
    // A quarter turn in screen space (y down) takes x to y.
    if (vertical)
        return kestrel::Matrix2D(0, -sy, 0, sx, 0, 0);
    return kestrel::Matrix2D(sx, 0, 0, 0, sy, 0);
}

void SnakePieceView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    const GameFieldResources& r = field->resources;
    kestrel::DisplayObject* shown = type_ == 0   ? r.snake_tail.get()
                                    : type_ == 1 ? r.snake_body.get()
                                                 : r.snake_head.get();
    const kestrel::Matrix2D orientation = Orientation(mirror_, flip_, vertical_);
    kestrel::Matrix2D half;
    orientation.append(kestrel::Matrix2D::Scale(0.5, 0.5), half);
    if (shown != nullptr) {
        render.pushMatrix(half);
        render.render(shown);
        render.popMatrix();
    }
    if (type_ == 2 && r.snake_eyes) {
        kestrel::Point2D eyes;
        // The eye point goes through the orientation without the half scale, so its offset is in
        // final units. The eyes get a matrix of their own with no turn or mirror, and are drawn
        // after the head to lie on top of it.
        orientation.transformPoint(EyesX, EyesY, eyes);
        render.pushMatrix(kestrel::Matrix2D(0.5, 0, eyes.x, 0, 0.5, eyes.y));
        render.render(r.snake_eyes.get());
        render.popMatrix();
    }
}

ObjectView* SnakePieceView::clone() const {
    return Make(type_, mirror_, flip_, vertical_);
}

void SnakePieceView::dispose() {
    if (!kestrel::FreeList<SnakePieceView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
