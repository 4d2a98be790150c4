/*
 * Draws a fossil's picture and keeps it inside the engine field's active frame. Make copies the
 * cell bounds out of the fossil, and doOwnRender compares that copy with the frame to draw the
 * whole picture, a clipped part or nothing. The fossil, type and rotation are held as plain
 * pointers that the view does not own, so they have to outlive its use of them.
 */
#include "match3/game/field/fossil/FossilView.h"

#include <algorithm>
#include <numbers>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilType.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<FossilViewDefault>& Pool() {
    return kestrel::FreeList<FossilViewDefault>::Immortal();
}

}  // namespace

void FossilView::initializeFossilView(const Fossil& fossil, int32_t layer) {
    initializeObjectView();
    setSortLayer(layer);
    fossil_ = &fossil;
}

void FossilView::onPlacedInCellPosition(int32_t, int32_t) {}

FossilViewDefault* FossilViewDefault::Make(const FossilType& type, const Fossil& fossil,
                                           const FossilRotation* rotation) {
    FossilViewDefault* view = Pool().Take();
    view->initializeFossilView(fossil, SortLayer::Fossil);
    view->type_ = &type;
    view->rotation_ = rotation;
    const FieldFrame& bounds = fossil.bounds();
    view->minRow_ = bounds.minRow;
    view->maxRow_ = bounds.maxRow;
    view->minColumn_ = bounds.minColumn;
    view->maxColumn_ = bounds.maxColumn;
    return view;
}

void FossilViewDefault::renderPicture(GameField& field, kestrel::Render2D& render) {
    const GameFieldResources& resources = field.resources;
    kestrel::DisplayObject* shown = nullptr;
    // A negative index, one past the end and an empty entry all lead to the fallback picture; with
    // no fallback either, nothing is drawn.
    if (type_->index >= 0 && static_cast<size_t>(type_->index) < resources.fossils.size())
        shown = resources.fossils[static_cast<size_t>(type_->index)].get();
    if (shown == nullptr)
        shown = resources.missingObject.get();
    if (shown == nullptr)
        return;
    kestrel::Matrix2D turn;
    // The rotation is in degrees and is converted to radians, so 90 becomes pi / 2; a null
    // rotation means no turn.
    turn.rotate((rotation_ != nullptr ? rotation_->rotation : 0) * std::numbers::pi / 180);
    render.pushMatrix(turn);
    render.render(shown);
    render.popMatrix();
}

void FossilViewDefault::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    Match3Engine* engine = field->engine.get();
    if (field->viewContainer.cameraClips() || engine == nullptr) {
        renderPicture(*field, render);
        return;
    }
    const FieldFrame& frame = engine->field().activeFrame;
    // A fossil wholly inside the frame needs no cut, which spares it the clip and the matrix
    // changes below.
    if (frame.minRow <= minRow_ && maxRow_ <= frame.maxRow && frame.minColumn <= minColumn_ &&
        maxColumn_ <= frame.maxColumn) {
        renderPicture(*field, render);
        return;
    }
    // The overlap of fossil and frame, both ends inclusive: columns 2 to 5 against a frame of 3 to
    // 8 leave 3 to 5.
    const int32_t firstRow = std::max(minRow_, frame.minRow);
    const int32_t lastRow = std::min(maxRow_, frame.maxRow);
    const int32_t firstColumn = std::max(minColumn_, frame.minColumn);
    const int32_t lastColumn = std::min(maxColumn_, frame.maxColumn);
    // Nothing of the fossil lies inside the frame.
    if (frame.isEmpty() || firstRow > lastRow || firstColumn > lastColumn)
        return;
    const double size = field->constants.CellSize;
    // The cut is in the coordinates outside the view, so the view's own matrix comes off
    // around it and goes back on for the picture.
    render.popMatrix();
    // Cells are centred on whole multiples of the size, so the cut reaches half a cell beyond the
    // outer centres: columns 3 to 5 give 2.5 to 5.5 sizes.
    render.pushClipRect((firstColumn - 0.5) * size, (firstRow - 0.5) * size,
                        (lastColumn + 0.5) * size, (lastRow + 0.5) * size);
    // This push stays on after the return and makes up for the pop above, so the caller finds the
    // matrix stack as deep as it left it.
    render.pushMatrix(concatenatedMatrix());
    renderPicture(*field, render);
    render.popClipRect();
}

ObjectView* FossilViewDefault::clone() const {
    FossilViewDefault* copy = Make(*type_, *fossil(), rotation_);
    // Make has just read the fossil's present bounds; the copy takes this view's stored ones
    // instead, so both cut alike even if the fossil's have changed.
    copy->minRow_ = minRow_;
    copy->maxRow_ = maxRow_;
    copy->minColumn_ = minColumn_;
    copy->maxColumn_ = maxColumn_;
    return copy;
}

void FossilViewDefault::dispose() {
    if (!kestrel::FreeList<FossilViewDefault>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
