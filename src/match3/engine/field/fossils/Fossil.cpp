/*
 * Builds pooled fossils, ties them to the cells they lie under, and tests and carries out their
 * collection. Make computes the inclusive rectangle bounds_ once from anchor, type and rotation,
 * and the later cell walks use that rectangle. The fossil set calls onAdded and onRemoved to set
 * and clear each cell's fossilLink. In collect the fossil leaves the set first and returns to the
 * pool last, so the pointer must not be used after that call.
 */
#include "match3/engine/field/fossils/Fossil.h"

#include <cstdint>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/fossils/EngineFossilSet.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Side.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilType.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

constexpr const char* Placement = "invalid_fossil_placement";

// Turns a missing cell into a placement error, so onAdded and onRemoved can work with references;
// isUncovered and collect ask the field directly because a missing cell is no error there.
EngineCell& cellOf(Field& field, int32_t row, int32_t column) {
    EngineCell* cell = field.getAnyCell(row, column);
    if (!cell)
        throw EngineExternalError(Placement, "Attempting to place a fossil in invalid cell");
    return *cell;
}

}  // namespace

Fossil* Fossil::Make(const FossilType& type, int32_t row, int32_t column,
                     const FossilRotation& rotation) {
    // An anchor near the ends of the int range would wrap its rectangle into one that covers
    // no cell; no field has such a cell, so the placement is refused like any outside one.
    const auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    // The sums are made in 64 bits and tested before the 32-bit sums below. With row 2147483647
    // and a largest row offset of 1, the sum 2147483648 is refused here instead of overflowing
    // later.
    if (!fits(int64_t{row} + type.getMinRow(&rotation)) ||
        !fits(int64_t{row} + type.getMaxRow(&rotation)) ||
        !fits(int64_t{column} + type.getMinColumn(&rotation)) ||
        !fits(int64_t{column} + type.getMaxColumn(&rotation)))
        throw EngineExternalError(Placement, "Attempting to place a fossil in invalid cell");
    Fossil* fossil = kestrel::FreeList<Fossil>::Shared().Take();
    // A pooled object may still carry values from its previous use, so each field is set again,
    // including the scan results partiallyOutside and blockerLevels.
    fossil->type = &type;
    fossil->row = row;
    fossil->column = column;
    fossil->rotation = &rotation;
    fossil->listIndex = -1;
    fossil->partiallyOutside = false;
    fossil->blockerLevels = 0;
    fossil->bounds_.setFrom(row + type.getMinRow(&rotation), column + type.getMinColumn(&rotation),
                            row + type.getMaxRow(&rotation), column + type.getMaxColumn(&rotation));
    return fossil;
}

// The bounds are not stored; Make derives them again from the four saved values. The result
// belongs to no set and links no cell until it is added.
Fossil* Fossil::Read(kestrel::IRead& read) {
    const FossilType& type = FossilType::Find(read.readString("type", std::nullopt));
    const FossilRotation& rotation =
        FossilRotation::Find(read.readString("rotation", std::nullopt));
    const int32_t row = read.readInt("row", 0);
    const int32_t column = read.readInt("column", 0);
    return Make(type, row, column, rotation);
}

void Fossil::save(kestrel::IStore& store) const {
    store.storeStringID("type", std::string(type->id));
    store.storeStringID("rotation", std::string(rotation->id));
    store.storeInt("row", row);
    store.storeInt("column", column);
}

// Touches no cell, so a fossil whose cells outlive it has to be unlinked first through the set's
// remove. Clearing type makes numCells return 0 for a pooled fossil.
void Fossil::dispose() {
    type = nullptr;
    rotation = nullptr;
    listIndex = -1;
    kestrel::FreeList<Fossil>::Shared().Give(this);
}

bool Fossil::isFullyInsideFrame(const FieldFrame& frame) const {
    // Two opposite corners are enough, since a rectangular frame that contains both contains
    // everything between them.
    return frame.contains(bounds_.minRow, bounds_.minColumn) &&
           frame.contains(bounds_.maxRow, bounds_.maxColumn);
}

int32_t Fossil::numCells() const {
    return type ? type->getNumCells() : 0;
}

void Fossil::onAdded(Field& field) {
    // Every cell is checked before any is linked, so a failing placement links none.
    for (int32_t r = bounds_.minRow; r <= bounds_.maxRow; ++r) {
        for (int32_t c = bounds_.minColumn; c <= bounds_.maxColumn; ++c) {
            if (cellOf(field, r, c).fossilLink)
                throw EngineExternalError(Placement, "Cell already contains antoher fossil");
        }
    }
    for (int32_t r = bounds_.minRow; r <= bounds_.maxRow; ++r) {
        for (int32_t c = bounds_.minColumn; c <= bounds_.maxColumn; ++c)
            cellOf(field, r, c).fossilLink = this;
    }
}

void Fossil::onRemoved(Field& field) {
    for (int32_t r = bounds_.minRow; r <= bounds_.maxRow; ++r) {
        for (int32_t c = bounds_.minColumn; c <= bounds_.maxColumn; ++c) {
            EngineCell& cell = cellOf(field, r, c);
            // The link must point to this very fossil; an empty cell or another fossil's cell
            // means that set and field disagree, and that raises the error.
            if (cell.fossilLink != this)
                throw EngineExternalError(Placement, "Cell doesn't contain fossil");
            cell.fossilLink = nullptr;
        }
    }
}

bool Fossil::isUncovered(Field& field) const {
    for (int32_t r = bounds_.minRow; r <= bounds_.maxRow; ++r) {
        for (int32_t c = bounds_.minColumn; c <= bounds_.maxColumn; ++c) {
            EngineCell* cell = field.getAnyCell(r, c);
            // A missing or inactive cell counts as covered, so a fossil that reaches outside the
            // active cells stays buried.
            if (!cell || !cell->active || cell->isCoveringFossil(field))
                return false;
        }
    }
    // Plates inside the rectangle divide it; those on its outer edge do not matter.
    for (int32_t r = bounds_.minRow; r < bounds_.maxRow; ++r) {
        // Each inner horizontal edge is looked up as the bottom of the cell above it, so the last
        // row is left out. For rows 2 to 4 the bottoms of rows 2 and 3 are checked; a one-row
        // fossil has no such edge.
        for (int32_t c = bounds_.minColumn; c <= bounds_.maxColumn; ++c) {
            const EngineBorder* border = field.getAnyBorder(r, c, Side::Bottom);
            if (border && border->plate())
                return false;
        }
    }
    // The same for inner vertical edges, looked up as the right side of the cell to the left. A
    // position without a border object has no plate.
    for (int32_t c = bounds_.minColumn; c < bounds_.maxColumn; ++c) {
        for (int32_t r = bounds_.minRow; r <= bounds_.maxRow; ++r) {
            const EngineBorder* border = field.getAnyBorder(r, c, Side::Right);
            if (border && border->plate())
                return false;
        }
    }
    return true;
}

void Fossil::collect(Field& field) {
    IMatch3EngineListener& listener = field.listener();
    listener.onBeginFossilExtraction(this);
    // Leaving the set clears the cells' fossilLink, so the hits below no longer find this fossil
    // in them. The set does not dispose it, so bounds_ stays usable for the loop.
    field.fossils().remove(field, this);
    const int32_t lock = field.constants().FossilLockTime;
    for (int32_t r = bounds_.minRow; r <= bounds_.maxRow; ++r) {
        for (int32_t c = bounds_.minColumn; c <= bounds_.maxColumn; ++c) {
            EngineCell* cell = field.getAnyCell(r, c);
            if (!cell)
                continue;
            // Each cell is locked before it is hit, and each gets a hit object of its own, which
            // is disposed right after use.
            field.lockCell(*cell, lock);
            HitSource* hit = HitSource::Make(HitSource::ID_FOSSIL, 0, 0, 0, cell);
            field.doSingleCellHit(cell, hit);
            hit->dispose();
        }
    }
    listener.onFossilCollected(this);
    field.goalWatcher().raiseFossilEvent(GoalEventType::FossilPieceCollected, this);
    field.goalWatcher().raiseFossilEvent(GoalEventType::FossilInstanceCollected, this);
    listener.onEndFossilExtraction(this);
    // This comes last because the listener and the goal watcher above still receive the fossil,
    // with its type and rotation set.
    dispose();
}

}  // namespace match3
