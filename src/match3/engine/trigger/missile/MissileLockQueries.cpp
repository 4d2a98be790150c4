/*
 * Answers the target search's questions by combining two sources: the lists in the lock state and
 * the layers of a cell, walked from the top cover down through the chip to the tiles. Lock
 * questions go through slotOf, which finds a table entry while a CountedLocks scope is alive and
 * otherwise sends them to the list. The block level methods differ in what stops their walk, and
 * each passes its sum to adjustTargetLevel.
 */
#include "match3/engine/trigger/missile/MissileLockQueries.h"

#include <algorithm>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/trigger/missile/MissileLockState.h"

namespace match3 {

bool MissileLockQueries::listed(const std::vector<EngineCell*>& cells, const EngineCell* cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

// The table must be sized and counted_ set before the loop, since slotOf returns -1 without them
// and no lock would be counted. A cell listed three times ends at 3; one without a slot is skipped
// here and still answered from the list.
MissileLockQueries::CountedLocks::CountedLocks(MissileLockQueries& queries) : queries_(queries) {
    const std::vector<EngineCell*>& active = queries.field_.activeCells;
    queries.lockCounts_.assign(active.size(), 0);
    queries.counted_ = true;
    for (const EngineCell* cell : queries.locks_.targetedCells) {
        const int32_t slot = queries.slotOf(cell);
        if (slot >= 0)
            ++queries.lockCounts_[static_cast<size_t>(slot)];
    }
}

// Scopes must not nest on one object: the end of an inner one switches counting off for the outer
// one too.
MissileLockQueries::CountedLocks::~CountedLocks() {
    queries_.counted_ = false;
}

// Defined here because the header only forward-declares Field. It returns the field's own vector,
// so slotOf compares against its current contents.
const std::vector<EngineCell*>& MissileLockQueries::ActiveCellsOf(const Field& field) {
    return field.activeCells;
}

int32_t MissileLockQueries::countListed(const EngineCell* cell) const {
    return static_cast<int32_t>(
        std::count(locks_.targetedCells.begin(), locks_.targetedCells.end(), cell));
}

bool MissileLockQueries::isTargeted(const EngineCell* cell) const {
    const int32_t slot = slotOf(cell);
    if (slot >= 0)
        return lockCounts_[static_cast<size_t>(slot)] > 0;
    return listed(locks_.targetedCells, cell);
}

int32_t MissileLockQueries::adjustTargetLevel(int64_t levels, const EngineCell& cell) const {
    // Returning before the decrement keeps a targeted cell with no levels at 0 instead of -1.
    if (levels == 0)
        return 0;
    if (isTargeted(&cell))
        --levels;
    return static_cast<int32_t>(std::min<int64_t>(levels, INT32_MAX));
}

bool MissileLockQueries::isOvertargeted(EngineCell& cell) {
    Cover* top = cell.covers.top;
    if (!top)
        return false;
    if (!top->is_multipiece())
        return top->isOvertargetedBy(field_,
                                     [this](const EngineCell* at) { return estimateTargeted(at); });
    // The scratch list is a member so that its storage is reused between calls.
    pieces_.clear();
    top->enumerate_pieces(field_, pieces_);
    int32_t count = 0;
    bool overtargeted = false;
    for (Cover* piece : pieces_) {
        EngineCell* pieceCell = piece->cell;
        if (!pieceCell)
            continue;
        if (pieceCell->hasIndestructibleCoverOnTop(piece)) {
            overtargeted = true;
            break;
        }
        // Counts targeted pieces, not locks: two locks on one piece's cell add 1. With 3 levels on
        // the top cover, three targeted piece cells are needed.
        if (isTargeted(pieceCell))
            ++count;
    }
    pieces_.clear();
    return overtargeted || count >= top->getLevels(field_);
}

int32_t MissileLockQueries::getChipBlockLevel(EngineCell& cell) const {
    int64_t sum = 0;
    for (Cover* c = cell.covers.top; c; c = c->next) {
        // Added before the stop test, so the blocking cover counts too: a passable cover of 1 over
        // a blocking one of 2 gives 3.
        sum += c->getLevels(field_);
        if (!c->canActThrough(field_) && !c->isDestroyed())
            break;
    }
    return adjustTargetLevel(sum, cell);
}

int32_t MissileLockQueries::getTileBlockLevel(EngineCell& cell, int32_t tileLayer) const {
    int64_t sum = 0;
    for (Cover* c = cell.covers.top; c; c = c->next) {
        sum += c->getLevels(field_);
        if (!c->canActThrough(field_) && !c->isDestroyed())
            return adjustTargetLevel(sum, cell);
    }
    if (cell.currentChip && cell.currentChip->isBadGuy() && !cell.currentChip->isDecaying())
        sum += cell.currentChip->getLevels();
    // Stops at the first tile whose layer reaches tileLayer, so the requested layer's own levels
    // are left out.
    for (Tile* t = cell.tiles.top; t && t->getLayer() < tileLayer; t = t->next) {
        sum += t->getLevels();
        if (!t->canActThrough(field_))
            break;
    }
    return adjustTargetLevel(sum, cell);
}

int32_t MissileLockQueries::getFossilBlockLevel(EngineCell& cell) const {
    int64_t sum = 0;
    for (Cover* c = cell.covers.top; c; c = c->next) {
        sum += c->getLevels(field_);
        // Sight, not action, decides here, and the tile walk below has no layer limit.
        if (!c->canSeeThrough(field_) && !c->isDestroyed())
            return adjustTargetLevel(sum, cell);
    }
    if (cell.currentChip && cell.currentChip->isCoveringFossil(field_) &&
        !cell.currentChip->isDecaying())
        sum += cell.currentChip->getLevels();
    for (Tile* t = cell.tiles.top; t; t = t->next) {
        sum += t->getLevels();
        if (!t->canSeeThrough(field_))
            break;
    }
    return adjustTargetLevel(sum, cell);
}

bool MissileLockQueries::hasJam(int32_t row, int32_t column) const {
    const EngineCell* cell = field_.getAnyCell(row, column);
    if (!cell)
        return false;
    // A reservation answers true before the tile itself is there.
    if (listed(locks_.targetedJams, cell))
        return true;
    const Tile* tile = cell->tiles.find(Tile::LayerJam);
    return tile && tile->isJamTile();
}

bool MissileLockQueries::hasEnergycube(int32_t row, int32_t column) const {
    const EngineCell* cell = field_.getAnyCell(row, column);
    if (!cell)
        return false;
    if (listed(locks_.targetedEnergycubes, cell))
        return true;
    return cell->subchip && cell->subchip->isEnergycube();
}

}  // namespace match3
