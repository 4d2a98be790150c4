/*
 * Keeps two birds riding on one pooled nest object for as long as the nest is on a field. Make
 * only records the piece and its direction; the birds are made in onAddedToField, because their
 * status comes from the engine's field and their offsets from the field's cell size. Each bird is
 * tied twice, riding on the nest's container and watched by the nest, and letGo undoes both ties.
 * An entry of birds_ can be null while the nest lives, so code that reads it has to test for that.
 */
#include "match3/game/field/nest/NestPieceObject.h"

#include <cmath>
#include <limits>

#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/nest/NestPieceView.h"
#include "match3/game/field/nest/SleepyBird.h"
#include "match3/level/Direction.h"
#include "platform/Platform.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<NestPieceObject>& Pool() {
    return kestrel::FreeList<NestPieceObject>::Shared();
}

// The default size lets a nest be placed before it belongs to a field.
double CellSizeOf(const GameField* field) {
    return field ? field->constants.CellSize : GameConstants::DefaultCellSize;
}

}  // namespace

NestPieceObject* NestPieceObject::Make(CoverNestPiece& piece) {
    // The view comes first because it throws on a null direction, before an object has been taken
    // from the pool.
    NestPieceView* view = NestPieceView::Make(piece.direction);
    NestPieceObject* object = Pool().Take();
    object->initializeTile(*view, 0);
    object->direction_ = piece.direction;
    object->piece_ = &piece;
    object->birds_.clear();
    return object;
}

void NestPieceObject::BirdOffset(const Direction& direction, int32_t index, double cellSize,
                                 double& x, double& y) {
    // side is -0.5 for bird 0 and 0.5 for bird 1, so they sit on opposite sides of the container's
    // origin. With a cell of 100 and a direction of one column and no rows, bird 0 gets (-45, -10)
    // and bird 1 gets (45, -10).
    const double side = index - 0.5;
    x = side * 0.9 * cellSize * direction.offsetColumn;
    y = side * 0.8 * cellSize * direction.offsetRow - 0.1 * cellSize * direction.offsetColumn;
}

SleepyBird* NestPieceObject::birdAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(birds_.size()))
        return nullptr;
    return birds_[static_cast<size_t>(index)];
}

void NestPieceObject::onAddedToField(GameField& field) {
    CellLayerObject::onAddedToField(field);
    birds_.resize(BirdCount, nullptr);
    Field& engineField = field.requireEngine().field();
    for (int32_t i = 0; i < BirdCount; ++i) {
        // A bird already held is kept, and without a piece there is no status to ask for, so the
        // entry stays null.
        if (birds_[static_cast<size_t>(i)] != nullptr || piece_ == nullptr)
            continue;
        SleepyBird* bird = SleepyBird::Make(piece_->getBirdStatus(engineField, i));
        birds_[static_cast<size_t>(i)] = bird;
        field.addObject(*bird);
        kestrel::PropTransform2D& place = *bird->containerTransform();
        place.scaleX.setBase(BirdScale);
        place.scaleY.setBase(BirdScale);
        double x = 0;
        double y = 0;
        BirdOffset(*direction_, i, field.constants.CellSize, x, y);
        place.x.setBase(x);
        place.y.setBase(y);
        // The bird has no target yet, so attachTo does not snap it and the base values set above
        // stay offsets within the nest's container.
        bird->attachTo(this);
        bird->listen(*this);
    }
    prerender();
}

void NestPieceObject::letGo(SleepyBird& bird) {
    bird.unlisten(*this);
    // Detaching reads the nest's container matrix to keep the bird in place, so the nest's
    // transform must still be usable here.
    bird.attachTo(nullptr);
}

void NestPieceObject::onDisposed(FieldObject& object) {
    // The entry is emptied rather than erased, so the other bird keeps its index.
    for (SleepyBird*& bird : birds_)
        if (bird != nullptr && static_cast<FieldObject*>(bird) == &object)
            bird = nullptr;
    CellLayerObject::onDisposed(object);
}

void NestPieceObject::onRemovedFromField() {
    // The birds go before the base class handles the removal, since dropBirds asks field() which
    // field holds them.
    dropBirds();
    CellLayerObject::onRemovedFromField();
}

void NestPieceObject::dropBirds() {
    GameField* shown = field();
    for (SleepyBird*& entry : birds_) {
        SleepyBird* bird = entry;
        entry = nullptr;
        if (bird == nullptr)
            continue;
        letGo(*bird);
        // A bird on the field leaves through the field; one that is not there goes straight back
        // to its pool.
        if (shown != nullptr && shown->hasObject(*bird))
            shown->removeObject(*bird);
        else
            bird->dispose();
    }
    birds_.clear();
}

void NestPieceObject::destroy() {
    // After a removal from the field birds_ is already empty and this does nothing; it serves a
    // nest destroyed while still holding birds.
    dropBirds();
    CellLayerObject::destroy();
}

void NestPieceObject::placeAtCellPosition(int32_t row, int32_t column) {
    CellLayerObject::placeAtCellPosition(row, column);
    if (direction_ == nullptr)
        return;
    // With a cell of 100, row 2, column 3 and a direction of one column, the nest lands at (350,
    // 200).
    const double cell = CellSizeOf(field());
    placeAtPosition((column + 0.5 * direction_->offsetColumn) * cell,
                    (row + 0.5 * direction_->offsetRow) * cell);
}

void NestPieceObject::wakeUpBird(int32_t index) {
    SleepyBird* bird = birdAt(index);
    if (bird == nullptr)
        return;
    bird->onLevelDestroyed();
    for (SleepyBird* held : birds_)
        if (held != nullptr)
            held->runFX("CoverNestBirdHit");
}

void NestPieceObject::sleepBird(int32_t index) {
    if (SleepyBird* bird = birdAt(index))
        bird->onLevelRestored();
}

void NestPieceObject::hitNest() {
    runFX(direction_ != nullptr && direction_->offsetColumn != 0 ? "CoverNestHitHor"
                                                                 : "CoverNestHitVer");
}

void NestPieceObject::destroyNest() {
    for (SleepyBird* bird : birds_) {
        if (bird == nullptr)
            continue;
        letGo(*bird);
        bird->onEngineDropsRef();
        // A bird no longer the nest's goes with its own destroy, or at once without one.
        if (kestrel::FXWrap* fx = bird->runFX("BirdDestroy"))
            bird->setDeadFX(fx);
        else
            bird->allowRemove();
    }
    // The nest no longer listens to these birds, so onDisposed would not empty their entries once
    // they go back to the pool.
    birds_.clear();
    setDeadFX(runFX(direction_ != nullptr && direction_->offsetColumn != 0
                        ? "CoverNestDestroyHor"
                        : "CoverNestDestroyVer"));
}

SleepyBird* NestPieceObject::extractBird(int32_t index) {
    SleepyBird* bird = birdAt(index);
    if (bird == nullptr)
        return nullptr;
    // birdAt has already proved the index to be in range. With the entry empty, dropBirds passes
    // this bird over and its further life is the caller's concern.
    birds_[static_cast<size_t>(index)] = nullptr;
    letGo(*bird);
    return bird;
}

double NestPieceObject::nudge() {
    // A draw of 0.7 picks bird 0 and a draw of 0.5 picks bird 1; the other bird is not tried when
    // the picked one is gone.
    const int32_t index = kestrel::platform::Platform::random().uniform() > 0.5 ? 0 : 1;
    if (SleepyBird* bird = birdAt(index))
        return bird->nudge();
    return std::numeric_limits<double>::quiet_NaN();
}

void NestPieceObject::dispose() {
    if (!kestrel::FreeList<NestPieceObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    piece_ = nullptr;
    direction_ = nullptr;
    Pool().Give(this);
}

}  // namespace match3
