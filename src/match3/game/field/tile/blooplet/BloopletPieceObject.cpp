/*
 * Keeps the count of a blooplet box in step with its view and turns hits, growth and destruction
 * into animation and effects. Object and view each hold a count, both starting from the same
 * clamped number, so a change to one must be matched in the other. The growth and loss calls only
 * alter state; the view's animation advances through update, which needs both a field and a view.
 */
#include "match3/game/field/tile/blooplet/BloopletPieceObject.h"

#include <algorithm>

#include "error/Error.h"
#include "log/Logger.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/tile/blooplet/BloopletPieceView.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

constexpr const char* Sender = "blooplet";

kestrel::FreeList<BloopletPieceObject>& Pool() {
    return kestrel::FreeList<BloopletPieceObject>::Shared();
}

}  // namespace

BloopletPieceObject* BloopletPieceObject::Make(CoverBloopletPiece& piece) {
    // A count of 6 becomes 4 and -1 becomes 0, so the view's index arithmetic stays within its
    // four blooplets.
    const int32_t count = std::clamp(piece.count, 0, BloopletPieceView::Bloops);
    if (count != piece.count)
        kestrel::Log.warning(Sender, "A blooplet box with $(count) blooplets shows 0 to 4",
                             kestrel::Record{{"count", piece.count}});
    BloopletPieceView* view = BloopletPieceView::Make(count);
    BloopletPieceObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->numActives_ = count;
    object->lastCollectedIndex_ = 1;
    return object;
}

BloopletPieceView* BloopletPieceObject::bloopletView() const {
    // The cast holds because Make initializes the object with a BloopletPieceView.
    return static_cast<BloopletPieceView*>(view());
}

void BloopletPieceObject::placeAtCellPosition(int32_t row, int32_t column) {
    const double cell = field() ? field()->constants.CellSize : GameConstants::DefaultCellSize;
    // The extra half cell lands on the corner shared by the four cells: with cells of 40, row 2
    // and column 3 give x 140 and y 100.
    placeAtPosition((column + 0.5) * cell, (row + 0.5) * cell);
}

void BloopletPieceObject::update(double dt) {
    CellLayerObject::update(dt);
    if (field() != nullptr && view() != nullptr)
        bloopletView()->updateBlooplet(*field(), dt);
}

void BloopletPieceObject::grow() {
    if (numActives_ >= BloopletPieceView::Bloops) {
        kestrel::Log.warning(Sender, "Ignored the growth of a full blooplet box");
        return;
    }
    ++numActives_;
    bloopletView()->grow();
}

void BloopletPieceObject::destroyLevel() {
    if (numActives_ <= 0) {
        kestrel::Log.warning(Sender, "Ignored a blooplet lost from an empty box");
        return;
    }
    --numActives_;
    bloopletView()->destroyLevel();
    // Uses the count already lowered: going from 4 to 3 gives 1, and losing the last one gives 4.
    lastCollectedIndex_ = BloopletPieceView::Bloops - numActives_;
    runFX("CoverBloopletHit");
}

void BloopletPieceObject::runDestroy() {
    setDeadFX(runFX("CoverBloopletDestroy"));
}

void BloopletPieceObject::getPickupPosition(int32_t index, kestrel::Point2D& pt) {
    const double cell = field() ? field()->constants.CellSize : GameConstants::DefaultCellSize;
    // Out-of-range indices go to the nearest end. Index 3 becomes i = 2, so r = 1 and c = 0: half
    // a cell left of the centre and half a cell down.
    const int32_t i = std::clamp(index, 1, BloopletPieceView::Bloops) - 1;
    const int32_t r = i / 2;
    const int32_t c = i % 2;
    pt.x = x() + (c - 0.5) * cell;
    pt.y = y() + (r - 0.5) * cell;
}

void BloopletPieceObject::dispose() {
    if (!kestrel::FreeList<BloopletPieceObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
