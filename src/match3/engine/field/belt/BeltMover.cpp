/*
 * Carries chips one cell along closed belt loops. The scan in move starts a walk at each belt tile
 * not yet marked as moved; move_at follows the tiles and collects cells and portal links, and
 * apply_move shifts the chips once the walk is back at its start. Both lists are shared scratch
 * space and must be empty before the next walk, so every way out of a walk clears them.
 */
#include "match3/engine/field/belt/BeltMover.h"

#include "log/Logger.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Side.h"

namespace match3 {

namespace {

// dir_to of a belt tile: 0 right, 1 bottom, 2 left, 3 top; nothing for any other value.
const Side* sideOf(int32_t dir) {
    switch (dir) {
        case 0:
            return &Side::Right;
        case 1:
            return &Side::Bottom;
        case 2:
            return &Side::Left;
        case 3:
            return &Side::Top;
        default:
            return nullptr;
    }
}

BeltTile* beltOf(const EngineCell& cell) {
    return dynamic_cast<BeltTile*>(cell.tiles.find(Tile::LayerBelt));
}

}  // namespace

bool BeltMover::move() {
    if (!can_move)
        return false;
    can_move = false;
    bool moved = false;
    for (EngineCell* cell : field_.allCells()) {
        const BeltTile* belt = beltOf(*cell);
        // The walk marks the tiles it passes, so a loop is not followed again from its other
        // cells. move_at stands first in the expression because a true moved would otherwise skip
        // the call.
        if (belt && !belt->moved)
            moved = move_at(*cell) || moved;
    }
    return moved;
}

bool BeltMover::move_at(EngineCell& start) {
    EngineCell* current = &start;
    while (true) {
        cells_.push_back(current);
        BeltTile* belt = beltOf(*current);
        if (!belt)
            return fail("There is a belt without a loop $(row)x$(col)", *current);
        if (belt->moved) {
            if (current != cells_.front())
                return fail("Belt at $(row)x$(col) is looping on the wrong tile", *current);
            // The start was pushed a second time on closing. Without it, cells_ and links_ have
            // the same length, and the last link leads from the last cell back to the first.
            cells_.pop_back();
            return apply_move();
        }
        belt->moved = true;
        const Side* side = sideOf(belt->dir_to);
        EngineCell* next = nullptr;
        PortalNodeLink* through = nullptr;
        if (side) {
            // A portal on the exit side goes before the plain neighbour. The first link whose
            // target cell exists is taken, and if none has one, the belt carries on to the
            // adjacent cell.
            if (const PortalNode* portal =
                    field_.portals().findPortal(current->row, current->column, *side)) {
                for (PortalNodeLink* link = portal->sourceLink; link && !next;
                     link = link->nextSourceLink) {
                    if (!link->target)
                        continue;
                    next = field_.getAnyCell(link->target->row, link->target->column);
                    through = next ? link : nullptr;
                }
            }
            if (!next)
                next = field_.getAnyCell(current->row + side->offsetRow,
                                         current->column + side->offsetColumn);
        }
        if (!next)
            return fail("There is a belt driving into a wall around $(row)x$(col)", *current);
        links_.push_back(through);
        current = next;
    }
}

bool BeltMover::apply_move() {
    bool mayMove = false;
    bool hasActive = false;
    for (EngineCell* cell : cells_) {
        // One blocker holds the whole loop, whatever the cells before it allowed.
        if (cell->covers.isAnyBlocker()) {
            mayMove = false;
            break;
        }
        const BeltTile* belt = beltOf(*cell);
        mayMove = mayMove || (belt && belt->will_move);
        hasActive = hasActive || cell->active;
    }
    if (!mayMove || !hasActive) {
        clearLists();
        return false;
    }
    IMatch3EngineListener& listener = field_.listener();
    const size_t n = cells_.size();
    // Taking the last chip out first frees its cell, and going backwards then means each chip
    // enters a cell already emptied. With chips A, B, C the C is lifted, B and A step forward, and
    // C lands in cell 0. In a loop of one cell the chip returns to its own cell.
    Chip* last = cells_[n - 1]->extractChip(field_);
    listener.onBeltMoveBegin();
    for (size_t i = n - 1; i >= 1; --i) {
        if (Chip* chip = cells_[i - 1]->extractChip(field_)) {
            cells_[i]->putChip(field_, chip);
            listener.onBeltMovesChip(cells_[i - 1], cells_[i], chip, links_[i - 1]);
        }
    }
    if (last) {
        cells_[0]->putChip(field_, last);
        listener.onBeltMovesChip(cells_[n - 1], cells_[0], last, links_[n - 1]);
    }
    listener.onBeltMoveEnd();
    clearLists();
    // The loop counts as moved even if all its cells were empty.
    return true;
}

bool BeltMover::fail(const char* message, const EngineCell& cell) {
    kestrel::Log.error("belt_mover", message,
                       kestrel::Record{{"row", cell.row}, {"col", cell.column}});
    // Only the lists are dropped: tiles walked so far stay marked as moved, so the scan does not
    // start from them again.
    clearLists();
    return false;
}

void BeltMover::clearLists() {
    cells_.clear();
    links_.clear();
}

}  // namespace match3
