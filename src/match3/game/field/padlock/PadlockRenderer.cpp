/*
 * Maps engine padlocks to their field objects and passes engine reports on to them. Loading a cell
 * makes or extends the object of each padlock over it, and unloading shrinks it until the last
 * cell releases it. Reports find their object through one map, and a padlock without an entry is
 * skipped or answered with NaN. Drawing order is only marked stale when an object is made; the
 * next update with an engine restores it.
 */
#include "match3/game/field/padlock/PadlockRenderer.h"

#include <limits>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/padlock/PadlockTask.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/padlock/PadlockObject.h"
#include "match3/level/Coord.h"

namespace match3 {

namespace {

// NaN compares unequal even to itself, so a caller has to test for it with isnan, not ==.
constexpr double NoLength = std::numeric_limits<double>::quiet_NaN();
constexpr double RenewedIconLength = 0.3;

}  // namespace

// Forgets the pointers without releasing the objects, so the field must have let go of them
// itself.
void PadlockRenderer::reset() {
    padlockObjects_.clear();
    needSort_ = true;
}

void PadlockRenderer::update(double /*dt*/) {
    // Without an engine the flag stays set, so the sort is postponed, not lost.
    if (!needSort_ || !field_.engine)
        return;
    // Each object goes above those raised before it: for padlocks A, B, C in the manager, C ends
    // on top.
    for (EnginePadlock* padlock : field_.engine->field().padlockManager().padlocks())
        if (PadlockObject* object = getPadlockObject(padlock))
            object->bringToFront();
    needSort_ = false;
}

// The result is a shared buffer that the next call refills, so callers copy it before doing
// anything that could lead back here.
const std::vector<EnginePadlock*>& PadlockRenderer::padlocksAt(int32_t row, int32_t column) {
    scratch_.clear();
    if (field_.engine)
        for (EnginePadlock* padlock : field_.engine->field().padlockManager().padlocks())
            if (padlock->hasCell(row, column))
                scratch_.push_back(padlock);
    return scratch_;
}

template <class F>
void PadlockRenderer::eachChipObject(int32_t row, int32_t column, F f) {
    if (!field_.engine)
        return;
    EngineCell* cell = field_.engine->field().getAnyCell(row, column);
    if (cell && cell->currentChip)
        if (ChipObject* chip = field_.cells().getObjectMapping(*cell->currentChip))
            f(*chip);
}

void PadlockRenderer::load(EnginePadlock& padlock, int32_t row, int32_t column) {
    PadlockObject* object = getPadlockObject(&padlock);
    if (!object) {
        object = PadlockObject::Make(field_, padlock);
        field_.addObject(*object);
        padlockObjects_[&padlock] = object;
        needSort_ = true;
    }
    // Runs for new and existing objects alike, so a fresh object gets its first cell at once.
    object->addCell(row, column);
    eachChipObject(row, column, [object](ChipObject& chip) { chip.addPadlock(object); });
}

void PadlockRenderer::onCellLoaded(int32_t row, int32_t column) {
    // A copy: making an object may reach back here through its field.
    const std::vector<EnginePadlock*> padlocks = padlocksAt(row, column);
    for (EnginePadlock* padlock : padlocks)
        load(*padlock, row, column);
}

void PadlockRenderer::onCellUnloaded(int32_t row, int32_t column) {
    const std::vector<EnginePadlock*> padlocks = padlocksAt(row, column);
    for (EnginePadlock* padlock : padlocks) {
        PadlockObject* object = getPadlockObject(padlock);
        if (!object)
            continue;
        object->removeCell(row, column);
        // With two cells loaded, the first unload keeps the object and the second releases it. The
        // map entry goes first, so a later load makes a new object.
        if (object->isEmpty()) {
            padlockObjects_.erase(padlock);
            object->allowRemove();
            object->onEngineDropsRef();
        }
    }
}

// The map entry stays until the removal report, so lookups still find the object while it unlocks.
void PadlockRenderer::onPadlockUnlocks(EnginePadlock* padlock) {
    if (PadlockObject* object = getPadlockObject(padlock))
        object->showUnlock();
}

void PadlockRenderer::onPadlockRemoved(EnginePadlock* padlock) {
    PadlockObject* object = getPadlockObject(padlock);
    if (!object)
        return;
    padlockObjects_.erase(padlock);
    object->onEngineDropsRef();
    // Walks all the padlock's cells, loaded or not; those without a chip object are passed over.
    for (const Coord* cell : padlock->cells)
        eachChipObject(cell->row, cell->column,
                       [object](ChipObject& chip) { chip.removePadlock(object); });
}

double PadlockRenderer::onPadlockRemovedByWave(EnginePadlock* padlock, double delay) {
    PadlockObject* object = getPadlockObject(padlock);
    if (!object)
        return NoLength;
    // The sequence is started and its length read before the reference is dropped.
    const double length = object->showRemovedByWave(delay);
    object->onEngineDropsRef();
    padlockObjects_.erase(padlock);
    return length;
}

double PadlockRenderer::onPadlockSpawns(EnginePadlock* padlock, double delay) {
    if (!padlock)
        return NoLength;
    if (PadlockObject* object = getPadlockObject(padlock)) {
        object->updateTask();
        return RenewedIconLength;
    }
    const FieldFrame& loaded = field_.camera.loadedFrame();
    // The first cell inside the loaded frame makes the object and further ones extend it; the
    // spawn sequence starts after them all. With no cell inside, there is no object and the answer
    // is NaN.
    for (const Coord* cell : padlock->cells)
        if (!loaded.isEmpty() && loaded.contains(cell->row, cell->column))
            load(*padlock, cell->row, cell->column);
    PadlockObject* object = getPadlockObject(padlock);
    return object ? object->showSpawn(delay) : NoLength;
}

// A null padlock also gives null, since entries are made from references; the forwarding methods
// rely on this.
PadlockObject* PadlockRenderer::getPadlockObject(const EnginePadlock* padlock) const {
    const auto it = padlockObjects_.find(padlock);
    return it == padlockObjects_.end() ? nullptr : it->second;
}

void PadlockRenderer::onPadlockTaskIncrease(PadlockTask* task, int32_t score) {
    if (PadlockObject* object = task ? getPadlockObject(task->getPadlock()) : nullptr)
        object->onTaskIncrease(task, score);
}

void PadlockRenderer::onPadlockActive(EnginePadlock* padlock, bool value) {
    if (PadlockObject* object = getPadlockObject(padlock))
        object->onActive(value);
}

void PadlockRenderer::onPadlockCovered(EnginePadlock* padlock, bool value) {
    if (PadlockObject* object = getPadlockObject(padlock))
        object->onCovered(value);
}

}  // namespace match3
