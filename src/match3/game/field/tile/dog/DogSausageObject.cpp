/*
 * Draws one sausage link and joins it to its neighbours. DogSausageObject owns two connectors
 * beside its body; they are separate views in the field's container, so placing, adding, removing,
 * order tokens, updates and the body's matrix and alpha are each passed on to them by hand. In
 * every update updateEnds asks the engine which neighbour links exist and the field which of them
 * are shown, then sets caps, connector visibility and cuts, which the views read when they draw.
 * Forced ends and a slice begun from outside override parts of that result until they are
 * released.
 */
#include "match3/game/field/tile/dog/DogSausageObject.h"

#include <cmath>
#include <numbers>
#include <string>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewContainer.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "math/AABB.h"
#include "math/Matrix2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

constexpr double QuarterTurn = std::numbers::pi / 2;
// The half side of the box a connector's cut is applied to.
constexpr double ConnectorHalfBox = 200;

// Directions are compared by address, so a side must point to the shared Direction objects.
bool Horizontal(const Side& side) {
    return side.direction == &Direction::Horizontal;
}

double CellSizeOf(const GameField* field) {
    return field ? field->constants.CellSize : GameConstants::DefaultCellSize;
}

void RenderIf(kestrel::Render2D& render, const kestrel::DisplayObjectRef& picture) {
    if (picture)
        render.render(picture.get());
}

int32_t EndStateOf(const std::string& action) {
    if (action == "dangling")
        return DogSausageObject::EndDangling;
    if (action == "connector")
        return DogSausageObject::EndConnector;
    if (action == "smooth")
        return DogSausageObject::EndSmooth;
    if (action == "auto")
        return DogSausageObject::EndAuto;
    throw kestrel::Error("bad end state " + action);
}

}  // namespace

DogSausageView* DogSausageView::Make(const Side& side) {
    DogSausageView* view = kestrel::FreeList<DogSausageView>::Shared().Take();
    view->initializeTileView(Horizontal(side) ? SortLayer::CoverSausageHorizontal
                                              : SortLayer::CoverSausageVertical);
    view->side_ = &side;
    // A pooled body may still hold the flags of its last use, so both caps are switched on again.
    view->needFront = true;
    view->needBack = true;
    return view;
}

void DogSausageView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (!field || !side_)
        return;
    const DogResources& pictures = field->resources.dogResources;
    // The pictures lie along the horizontal axis. A quarter turn takes a left end at (-1, 0) to
    // (0, -1), the upper end of a vertical link, so one set of pictures serves all four sides.
    const bool turned = !Horizontal(*side_);
    if (turned) {
        kestrel::Matrix2D quarter;
        quarter.rotate(QuarterTurn);
        render.pushMatrix(quarter);
    }
    RenderIf(render, pictures.sausageBase);
    // Left and top face the dog with the left cap (turned up for top), right and bottom with
    // the right one.
    const bool leftFirst = side_ == &Side::Left || side_ == &Side::Top;
    const kestrel::DisplayObjectRef& front =
        leftFirst ? pictures.sausageLeft : pictures.sausageRight;
    const kestrel::DisplayObjectRef& back =
        leftFirst ? pictures.sausageRight : pictures.sausageLeft;
    if (needFront)
        RenderIf(render, front);
    if (needBack)
        RenderIf(render, back);
    if (turned)
        render.popMatrix();
}

ObjectView* DogSausageView::clone() const {
    DogSausageView* copy = Make(*side_);
    copy->needFront = needFront;
    copy->needBack = needBack;
    return copy;
}

void DogSausageView::dispose() {
    if (!kestrel::FreeList<DogSausageView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<DogSausageView>::Shared().Give(this);
}

DogSausageConnector* DogSausageConnector::Make(const Side& side) {
    DogSausageConnector* view = kestrel::FreeList<DogSausageConnector>::Shared().Take();
    view->initializeTileView(Horizontal(side) ? SortLayer::CoverSausageHorizontalConnector
                                              : SortLayer::CoverSausageVerticalConnector);
    view->side_ = &side;
    view->row_ = 0;
    view->column_ = 0;
    // Hidden until the ends are first worked out: both start as caps.
    view->setVisible(false);
    return view;
}

void DogSausageConnector::onPlacedInCellPosition(int32_t row, int32_t column) {
    row_ = row;
    column_ = column;
}

// The piece is drawn inside a matrix that already carries the sausage's scale, so that scale is
// undone here. With a cell size of 100 and a horizontal scale of 0.5, the half cell of 50 becomes
// an offset of 100, which the outer scale brings back to 50, the cell edge. The length factor is 1
// / 0.25 = 4 and ends up as 2 after the outer scale.
void DogSausageConnector::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (!field || !side_ || !visible())
        return;
    const kestrel::DisplayObjectRef& picture = field->resources.dogResources.sausageConnector;
    if (!picture)
        return;
    const bool horizontal = Horizontal(*side_);
    const double a = concatenatedMatrix().a;
    const double d = concatenatedMatrix().d;
    // The piece's length and place are divided by the scale on its axis: an effect that
    // flattens the sausage to nothing on that axis leaves no piece to draw.
    const double scale = horizontal ? a : d;
    if (std::abs(scale) < LeastScale)
        return;
    const double half = CellSizeOf(field) * 0.5;
    kestrel::Matrix2D local;
    // The stretch is applied before the turn, while the picture still lies along x, so it follows
    // the link's axis for vertical sides too. The square keeps the factor positive under a
    // mirrored scale.
    local.scale(1 / (scale * scale), 1);
    if (!horizontal)
        local.rotate(QuarterTurn);
    if (horizontal)
        local.translate(side_->offsetColumn * half / a, 0);
    else
        local.translate(0, side_->offsetRow * half / d);
    render.pushMatrix(local);
    render.render(picture.get());
    render.popMatrix();
}

// The four corners go through the matrix one by one, so the box also holds a turned or scaled
// view. The given box is extended, not reset.
void DogSausageConnector::getAABB(const kestrel::Matrix2D& matrix, kestrel::AABB& box) const {
    for (const double x : {-ConnectorHalfBox, ConnectorHalfBox})
        for (const double y : {-ConnectorHalfBox, ConnectorHalfBox})
            box.extendTransformed(matrix, x, y);
}

ObjectView* DogSausageConnector::clone() const {
    DogSausageConnector* copy = Make(*side_);
    // Make leaves a connector hidden at cell (0, 0), so the cell and the visibility have to be
    // copied by hand.
    copy->onPlacedInCellPosition(row_, column_);
    copy->setVisible(visible());
    return copy;
}

void DogSausageConnector::dispose() {
    if (!kestrel::FreeList<DogSausageConnector>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<DogSausageConnector>::Shared().Give(this);
}

// Builds the body, then a front connector for the link's side and a back one for the opposite
// side, and joins them to a pooled object. The missing side is checked before anything is taken
// from a pool.
DogSausageObject* DogSausageObject::Make(CoverSausage& cover) {
    if (!cover.side)
        throw kestrel::Error("a sausage without a side");
    const Side& side = *cover.side;
    DogSausageView* body = DogSausageView::Make(side);
    DogSausageConnector* front = nullptr;
    DogSausageConnector* back = nullptr;
    DogSausageObject* object = nullptr;
    try {
        front = DogSausageConnector::Make(side);
        back = DogSausageConnector::Make(Side::Opposite(side));
        // The object is taken last, so a failure at any step leaves only views to give back, and
        // those not yet made are still null.
        object = kestrel::FreeList<DogSausageObject>::Shared().Take();
    } catch (...) {
        if (back)
            back->dispose();
        if (front)
            front->dispose();
        body->dispose();
        throw;
    }
    object->initializeTile(*body, 0);
    object->side_ = &side;
    object->connectorFront_ = front;
    object->connectorBack_ = back;
    object->frontEnd_ = EndDangling;
    object->backEnd_ = EndDangling;
    object->frontEndForced_ = false;
    object->backEndForced_ = false;
    object->slicingEnabled_ = false;
    object->shakenAt = -1;
    return object;
}

// Asks the engine, not the views, so a link without a shown object is found as well; neighbourAt
// narrows this to shown ones. Without an engine there are no neighbours.
CoverSausage* DogSausageObject::GetSausage(GameField& field, int32_t row, int32_t column,
                                           const Side& side) {
    if (!field.engine)
        return nullptr;
    CoverSausage* link =
        CoverSausage::FindSausageAt(field.engine->field(), row, column, side, false);
    return link && !link->removing ? link : nullptr;
}

DogSausageView* DogSausageObject::sausage() const {
    return static_cast<DogSausageView*>(view());
}

// Null has two meanings here: no link in the cell, or a link for which the field holds no sausage
// object. updateEnds tells them apart through HasSausage and cuts the connector in the second
// case.
DogSausageObject* DogSausageObject::neighbourAt(GameField& field, int32_t row,
                                                int32_t column) const {
    CoverSausage* link = GetSausage(field, row, column, *side_);
    return link ? dynamic_cast<DogSausageObject*>(field.cells().getObjectMapping(*link)) : nullptr;
}

void DogSausageObject::setEndState(int32_t end, int32_t state) {
    // Both arguments are checked before anything changes, so a bad call leaves the ends as they
    // were.
    if (end != FrontEnd && end != BackEnd)
        throw kestrel::Error("bad end " + std::to_string(end));
    if (state != EndAuto && state != EndSmooth && state != EndDangling && state != EndConnector)
        throw kestrel::Error("bad end state " + std::to_string(state));
    int32_t& current = end == FrontEnd ? frontEnd_ : backEnd_;
    bool& forced = end == FrontEnd ? frontEndForced_ : backEndForced_;
    // EndAuto is a request and is never stored as an end's state: it lifts the force, and
    // updateEnds below works out the actual state. Off a field that call does nothing, so the old
    // state stays until an update on a field.
    if (state == EndAuto) {
        forced = false;
        updateTile(row(), column());
    } else {
        forced = true;
        current = state;
    }
    updateEnds();
}

// The cut goes through the middle of the cell's edge. For row 2, column 3, a cell size of 100 and
// a side with column offset 1 and row offset 0, the point is (350, 200), with the cell's centre at
// (300, 200).
void DogSausageObject::sliceAll(int32_t row, int32_t column, const Side& side) {
    const double size = CellSizeOf(field());
    const double x = (column + side.offsetColumn * 0.5) * size;
    const double y = (row + side.offsetRow * 0.5) * size;
    for (ObjectView* shown :
         {static_cast<ObjectView*>(view()), static_cast<ObjectView*>(connectorFront_),
          static_cast<ObjectView*>(connectorBack_)})
        if (shown)
            shown->startSlice(x, y, side);
}

void DogSausageObject::clearSlices() {
    for (ObjectView* shown :
         {static_cast<ObjectView*>(view()), static_cast<ObjectView*>(connectorFront_),
          static_cast<ObjectView*>(connectorBack_)})
        if (shown && shown->slicing())
            shown->endSlice();
}

void DogSausageObject::beginSlicing(int32_t row, int32_t column, const Side& side) {
    sliceAll(row, column, side);
    // While this is set, updateEnds neither clears the cut nor puts its own in place, so the slice
    // survives the updates of each frame.
    slicingEnabled_ = true;
}

void DogSausageObject::endSlicing() {
    clearSlices();
    slicingEnabled_ = false;
}

void DogSausageObject::consume(double x, double y, double time) {
    setDeadFX(runFXWithTwoPosAndNumber("SausageConsumed", x, y, 0, 0, time));
    onEngineDropsRef();
}

void DogSausageObject::notifyTag(const std::string& tag, const std::string& action) {
    if (tag == "front-end") {
        setEndState(FrontEnd, EndStateOf(action));
        return;
    }
    if (tag == "back-end") {
        setEndState(BackEnd, EndStateOf(action));
        return;
    }
    // Only "end" is handled; "slicing" with another action goes on to the base, whereas a bad
    // action for an end tag throws.
    if (tag == "slicing" && action == "end") {
        endSlicing();
        return;
    }
    CellLayerObject::notifyTag(tag, action);
}

// Works in three steps: the state of each automatic end, then the front connector and cap, then
// the back ones. It reads the neighbours' stored ends without recomputing them, so a change in a
// neighbour may show here only at the next update.
void DogSausageObject::updateEnds() {
    GameField* owner = field();
    DogSausageView* body = sausage();
    if (!owner || !body || !connectorFront_ || !connectorBack_)
        return;
    const Side& s = *side_;
    const Side& opposite = Side::Opposite(s);
    const int32_t r = row();
    const int32_t c = column();
    // Ahead is one step along the side and behind one step against it: for a link at row 2, column
    // 3 with column offset -1 and row offset 0, ahead is (2, 2) and behind is (2, 4).
    const int32_t aheadRow = r + s.offsetRow;
    const int32_t aheadColumn = c + s.offsetColumn;
    const int32_t behindRow = r - s.offsetRow;
    const int32_t behindColumn = c - s.offsetColumn;
    if (!frontEndForced_)
        frontEnd_ = HasSausage(*owner, aheadRow, aheadColumn, s) ? EndConnector : EndDangling;
    if (!backEndForced_)
        backEnd_ = HasSausage(*owner, behindRow, behindColumn, s) ? EndConnector : EndDangling;
    // Last frame's automatic cut is dropped first, or it would stay after the missing neighbour
    // has appeared or gone; the branches below cut again where needed.
    if (!slicingEnabled_)
        clearSlices();
    const DogSausageObject* ahead = neighbourAt(*owner, aheadRow, aheadColumn);
    const DogSausageObject* behind = neighbourAt(*owner, behindRow, behindColumn);

    if (frontEndForced_) {
        // A forced end follows its state alone: dangling gives the cap, connector the piece, and
        // smooth neither.
        body->needFront = frontEnd_ == EndDangling;
        connectorFront_->setVisible(frontEnd_ == EndConnector);
    } else {
        // An automatic front connector has three outcomes. With no shown link ahead it is drawn
        // and cut at the cell edge; with one whose back end is a connector it is drawn whole; with
        // one whose back end is something else, such as a forced cap, it is hidden and this link
        // gets its own cap.
        const bool joined = ahead && ahead->backEnd_ == EndConnector;
        const bool shown = frontEnd_ == EndConnector && (!ahead || joined);
        connectorFront_->setVisible(shown);
        body->needFront =
            frontEnd_ == EndDangling || (frontEnd_ == EndConnector && ahead && !joined);
        if (!slicingEnabled_ && shown && !ahead)
            sliceAll(r, c, s);
    }

    // The joint with a shown link behind is that link's front connector.
    const bool backShown = backEnd_ == EndConnector && !behind;
    connectorBack_->setVisible(backShown);
    if (backEndForced_) {
        body->needBack = backEnd_ == EndDangling;
    } else {
        // The cap also returns when the shown link behind does not reach out with a connector,
        // since otherwise this end would be left open.
        body->needBack = backEnd_ == EndDangling ||
                         (backEnd_ == EndConnector && behind && behind->frontEnd_ != EndConnector);
        if (!slicingEnabled_ && backShown)
            sliceAll(r, c, opposite);
    }
}

void DogSausageObject::doUpdateTile(int32_t, int32_t) {
    updateEnds();
}

void DogSausageObject::placeAtCellPosition(int32_t row, int32_t column) {
    if (connectorFront_)
        connectorFront_->onPlacedInCellPosition(row, column);
    if (connectorBack_)
        connectorBack_->onPlacedInCellPosition(row, column);
    CellLayerObject::placeAtCellPosition(row, column);
}

// The base call puts the object on the field first; the connectors then join the same container as
// views of their own.
void DogSausageObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    if (connectorFront_)
        field.viewContainer.addView(*connectorFront_);
    if (connectorBack_)
        field.viewContainer.addView(*connectorBack_);
}

// The container is reached through field(), so the connectors are taken out before the base ends
// the object's stay there.
void DogSausageObject::onRemovedFromField() {
    if (GameField* owner = field()) {
        if (connectorFront_)
            owner->viewContainer.removeView(*connectorFront_);
        if (connectorBack_)
            owner->viewContainer.removeView(*connectorBack_);
    }
    CellLayerObject::onRemovedFromField();
}

void DogSausageObject::onOrderTokenChanged(OrderToken* token) {
    CellLayerObject::onOrderTokenChanged(token);
    if (connectorFront_)
        connectorFront_->setToken(token);
    if (connectorBack_)
        connectorBack_->setToken(token);
}

void DogSausageObject::update(double dt) {
    // Neighbours can appear, vanish or change their ends without a word to this link, so the ends
    // are worked out anew each time, before the connectors are updated.
    updateEnds();
    if (GameField* owner = field()) {
        if (connectorFront_)
            connectorFront_->updateCellLayerView(*owner, dt);
        if (connectorBack_)
            connectorBack_->updateCellLayerView(*owner, dt);
    }
    CellLayerObject::update(dt);
}

void DogSausageObject::prerender() {
    CellLayerObject::prerender();
    if (const CellLayerView* body = view()) {
        for (DogSausageConnector* connector : {connectorFront_, connectorBack_}) {
            if (!connector)
                continue;
            // Copying the body's matrix and alpha makes an effect that moves, scales or fades the
            // body carry the connectors along. It comes after the base call, so whatever that
            // changes on the body is included.
            connector->matrix().copyFrom(body->matrix());
            connector->setAlpha(body->alpha());
        }
    }
}

// Each slot is emptied before its connector is released, so a repeated destroy finds nothing to
// release twice. The connector leaves the container before it returns to its pool, or the field
// could go on drawing a view that has been handed to another link.
void DogSausageObject::destroy() {
    for (DogSausageConnector** slot : {&connectorFront_, &connectorBack_}) {
        DogSausageConnector* connector = *slot;
        if (!connector)
            continue;
        *slot = nullptr;
        if (GameField* owner = field())
            owner->viewContainer.removeView(*connector);
        connector->dispose();
    }
    CellLayerObject::destroy();
}

void DogSausageObject::dispose() {
    if (!kestrel::FreeList<DogSausageObject>::isLive(this))
        throw kestrel::Error("double free");
    // Both connectors must be back in their pool before the object is given away, as Make
    // overwrites the two pointers at the next use.
    destroy();
    kestrel::FreeList<DogSausageObject>::Shared().Give(this);
}

}  // namespace match3
