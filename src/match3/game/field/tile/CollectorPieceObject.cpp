#include "match3/game/field/tile/CollectorPieceObject.h"

#include <algorithm>

#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"

namespace match3 {

void CollectorPieceObject::initializeCollector() {
    held_.clear();
    // Room for the parts of a few hits in flight from the start: pooled blocks keep it, so a
    // hit on a warm block does not grow the list.
    if (held_.capacity() < HeldRoom)
        held_.reserve(HeldRoom);
    shakeLockTime_ = 0;
}

void CollectorPieceObject::DropPart(FieldObject* part) {
    if (part == nullptr)
        return;
    if (GameField* field = part->field(); field != nullptr && field->hasObject(*part))
        field->removeObject(*part);
    else
        part->dispose();
}

void CollectorPieceObject::holdUntilLeaving(EffectObject* part) {
    if (part == nullptr)
        return;
    // Those gone meanwhile make room, so a long game keeps the list short.
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [](const EffectHandle& h) { return h.get() == nullptr; }),
                held_.end());
    held_.emplace_back(part);
}

void CollectorPieceObject::releaseHeld() {
    for (const EffectHandle& handle : held_)
        if (EffectObject* part = handle.get())
            part->onEngineDropsRef();
    held_.clear();
}

bool CollectorPieceObject::lockShake(double seconds) {
    if (shakeLockTime_ > 0)
        return false;
    shakeLockTime_ = seconds;
    return true;
}

void CollectorPieceObject::update(double dt) {
    if (shakeLockTime_ > 0)
        shakeLockTime_ -= dt;
    CellLayerObject::update(dt);
}

void CollectorPieceObject::placeAtBlockCentre(int32_t row, int32_t column, double dx, double dy) {
    const double cell = field() ? field()->constants.CellSize : GameConstants::DefaultCellSize;
    placeAtPosition((column + 0.5) * cell + dx, (row + 0.5) * cell + dy);
}

void CollectorPieceObject::hideWaveSpawn() {
    containerTransform()->alpha.setBase(0);
}

}  // namespace match3
