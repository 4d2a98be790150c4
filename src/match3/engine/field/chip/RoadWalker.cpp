/*
 * Picks the next road direction from a cell and can carry that choice out. decide gathers the
 * neighbouring road tiles that may be walked to and chooses one from the directions the walker
 * holds. step moves the walker that way and stores the choice as the last walk, so repeated steps
 * trace a path while the field itself stays const.
 */
#include "match3/engine/field/chip/RoadWalker.h"

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

RoadWalker::Ptr RoadWalker::Take(int32_t row, int32_t column, const Side* lastWalk,
                                 const Side* nextWalk) {
    RoadWalker* walker = kestrel::FreeList<RoadWalker>::Shared().Take();
    // A pooled walker may still hold its previous user's values, so the whole position and both
    // directions are overwritten. candidates_ can stay stale because candidateCount_ bounds what
    // is read from it.
    walker->row = row;
    walker->column = column;
    walker->lastWalk = lastWalk;
    walker->nextWalk = nextWalk;
    walker->candidateCount_ = 0;
    return Ptr(walker);
}

RoadWalker::Ptr RoadWalker::TakeForCharacter(const CharacterChip& character) {
    const EngineCell* cell = character.currentCell;
    if (!cell)
        throw EngineInternalError("A road walker was asked for a character outside any cell");
    return Take(cell->row, cell->column, character.lastWalk, character.nextWalk);
}

void RoadWalker::release() {
    kestrel::FreeList<RoadWalker>::Shared().Give(this);
}

const RoadTile* RoadWalker::RoadAt(const Field& field, int32_t row, int32_t column) {
    const EngineCell* cell = field.getAnyCell(row, column);
    if (!cell)
        return nullptr;
    return dynamic_cast<const RoadTile*>(cell->tiles.find(Tile::LayerRoad));
}

bool RoadWalker::isCandidate(const Side* side) const {
    for (int32_t i = 0; i < candidateCount_; ++i) {
        if (candidates_[static_cast<size_t>(i)] == side)
            return true;
    }
    return false;
}

const Side* RoadWalker::decide(const Field& field) {
    candidateCount_ = 0;
    const RoadTile* here = RoadAt(field, row, column);
    for (const Side* side : Side::PrimaryCW) {
        // On the road, only where this tile leads; off it, onto any road beside.
        if (here && !here->hasWalkTo(*side))
            continue;
        // Candidates keep the order of PrimaryCW, which settles the choice when neither stored
        // direction can be used.
        if (RoadAt(field, row + side->offsetRow, column + side->offsetColumn))
            candidates_[static_cast<size_t>(candidateCount_++)] = side;
    }
    const Side* choice = nullptr;
    if (candidateCount_ == 1) {
        // A single way on is taken even when it leads back, so a walker turns round at a dead end.
        choice = candidates_[0];
    } else if (candidateCount_ > 1) {
        if (nextWalk && isCandidate(nextWalk)) {
            choice = nextWalk;
        } else if (lastWalk && isCandidate(lastWalk)) {
            choice = lastWalk;
        } else {
            // With a last walk east and candidates north and west, east cannot continue and west
            // is back, so north is chosen. Two different candidates cannot both be back, so the
            // loop finds one.
            const Side* back = lastWalk ? &Side::Opposite(*lastWalk) : nullptr;
            for (int32_t i = 0; i < candidateCount_ && !choice; ++i) {
                if (candidates_[static_cast<size_t>(i)] != back)
                    choice = candidates_[static_cast<size_t>(i)];
            }
        }
    }
    candidateCount_ = 0;
    return choice;
}

bool RoadWalker::step(const Field& field) {
    const Side* side = decide(field);
    if (!side)
        return false;
    row += side->offsetRow;
    column += side->offsetColumn;
    lastWalk = side;
    // The preference counts for one step; if kept, it would also steer at later forks.
    nextWalk = nullptr;
    return true;
}

}  // namespace match3
