/*
 * Ties a plate's field object to the two corner nodes of its border and switches its drawing
 * between the network and its own view. Make takes an object from the pool, placeAtBorderPosition
 * or updateTile acquires the nodes, and setTileStatus adds or removes their tile requests while
 * flipping the view the opposite way. destroy gives up the view and the nodes, and dispose then
 * returns the object to the pool.
 */
#include "match3/game/field/plate/PlateObject.h"

#include "error/Error.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/plate/PlateView.h"
#include "match3/game/field/tile/BorderTileNode.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<PlateObject>& Pool() {
    return kestrel::FreeList<PlateObject>::Shared();
}

}  // namespace

PlateObject* PlateObject::Make(BorderTileRenderer& renderer, PlateView& view) {
    PlateObject* object = Pool().Take();
    object->initializePlate(renderer, view);
    return object;
}

// Pooled objects keep their old fields, so they are reset here. The view starts non-isolated to
// match the tile status being on.
void PlateObject::initializePlate(BorderTileRenderer& renderer, PlateView& view) {
    initializeFieldObject();
    renderer_ = &renderer;
    view_ = &view;
    view_->setIsolatedTile(false);
    row_ = 0;
    column_ = 0;
    side_ = nullptr;
    firstNodeSide_ = nullptr;
    first_ = nullptr;
    second_ = nullptr;
    tileStatus_ = true;
    registered_ = false;
}

void PlateObject::placeAtBorderPosition(int32_t row, int32_t column, bool vertical) {
    // Cell (row, column) is centred on (column, row) times the cell size. With size 40, row 2 and
    // column 3, a vertical border lands at (140, 80) and a horizontal one at (120, 100).
    const double cell = field() ? field()->constants.CellSize : GameConstants::DefaultCellSize;
    if (vertical)
        placeAtPosition((column + 0.5) * cell, row * cell);
    else
        placeAtPosition(column * cell, (row + 0.5) * cell);
    updateTile(row, column, vertical ? Side::Right : Side::Bottom);
}

void PlateObject::updateTile(int32_t row, int32_t column, const Side& side) {
    int32_t firstRow = row;
    int32_t firstColumn = column;
    int32_t secondRow = row;
    int32_t secondColumn = column;
    const Side* firstSide = &Side::Bottom;
    // The two cells sharing a border reach the same nodes: Right of (2, 3) and Left of (2, 4) both
    // give (2, 4) and (3, 4).
    switch (BorderTileNode::GetSideIndex(side)) {
        case 0:  // left
            secondRow = row + 1;
            break;
        case 1:  // right
            firstColumn = column + 1;
            secondRow = row + 1;
            secondColumn = column + 1;
            break;
        case 2:  // top
            secondColumn = column + 1;
            firstSide = &Side::Right;
            break;
        default:  // bottom
            firstRow = row + 1;
            secondRow = row + 1;
            secondColumn = column + 1;
            firstSide = &Side::Right;
            break;
    }
    row_ = row;
    column_ = column;
    side_ = &side;
    releaseNodes();
    BorderTileNode& first = renderer_->acquireNode(firstRow, firstColumn);
    try {
        second_ = &renderer_->acquireNode(secondRow, secondColumn);
    } catch (...) {
        // The first node is not yet stored in first_, so releaseNodes would miss it; it has to be
        // given back here.
        first.release();
        throw;
    }
    first_ = &first;
    firstNodeSide_ = firstSide;
    if (tileStatus_)
        addRequests();
}

void PlateObject::setTileStatus(bool flag) {
    if (flag == tileStatus_)
        return;
    tileStatus_ = flag;
    // Without nodes only the flag changes; the next updateTile reads it to decide whether to
    // register requests.
    if (first_ != nullptr) {
        if (flag)
            addRequests();
        else
            removeRequests();
    }
    if (view_ != nullptr)
        view_->setIsolatedTile(!flag);
}

void PlateObject::hideWaveSpawn() {
    FieldObject::hideWaveSpawn();
    setTileStatus(false);
}

ObjectView* PlateObject::primaryView() const {
    return view_;
}

void PlateObject::onOrderTokenChanged(OrderToken* token) {
    if (view_ != nullptr)
        view_->setToken(token);
}

void PlateObject::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    field.viewContainer.addView(*view_);
}

void PlateObject::onRemovedFromField() {
    // The owner is read and the view removed before the base handles the removal.
    if (GameField* owner = field())
        owner->viewContainer.removeView(*view_);
    FieldObject::onRemovedFromField();
}

void PlateObject::prerender() {
    getConcatenatedMatrix(view_->matrix());
    view_->setAlpha(concatenatedAlpha());
}

void PlateObject::destroy() {
    // Clearing view_ and the node pointers lets destroy run again without disposing or releasing
    // them twice.
    FieldObject::destroy();
    if (view_ != nullptr) {
        view_->dispose();
        view_ = nullptr;
    }
    releaseNodes();
}

void PlateObject::dispose() {
    // Checked before destroy, so an object already back in the pool is not torn down again.
    if (!kestrel::FreeList<PlateObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

void PlateObject::addRequests() {
    first_->addTileRequest(*firstNodeSide_);
    second_->addTileRequest(Side::Opposite(*firstNodeSide_));
    registered_ = true;
}

void PlateObject::removeRequests() {
    first_->removeTileRequest(*firstNodeSide_);
    second_->removeTileRequest(Side::Opposite(*firstNodeSide_));
    registered_ = false;
}

void PlateObject::releaseNodes() {
    if (first_ == nullptr)
        return;
    // Requests are withdrawn while the nodes are still held, since removeRequests reaches them
    // through first_ and second_.
    if (registered_)
        removeRequests();
    // Forgotten before they are released, so a failing release never leaves a node to be
    // released twice.
    BorderTileNode* first = first_;
    BorderTileNode* second = second_;
    first_ = nullptr;
    second_ = nullptr;
    first->release();
    second->release();
}

}  // namespace match3
