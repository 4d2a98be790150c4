/*
 * Builds match groups from pooled entries and takes them apart again. Group and board cells point
 * at each other, so adding a cell sets both directions and releasing the group undoes both. A
 * queued hit may own the group, which decides whether discard or a plain dispose is right.
 */
#include "match3/engine/match/MatchGroup.h"

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/match/EventHitMatchGroup.h"
#include "match3/engine/match/MatchCell.h"
#include "utils/FreeList.h"

namespace match3 {

MatchCell* MatchCell::Make(EngineCell* c) {
    MatchCell* entry = kestrel::FreeList<MatchCell>::Immortal().Take();
    entry->cell = c;
    entry->nextCell = entry->prevCell = nullptr;
    entry->got_hit = false;
    entry->submatch_id = 0;
    return entry;
}

void MatchCell::dispose() {
    cell = nullptr;
    nextCell = prevCell = nullptr;
    kestrel::FreeList<MatchCell>::Immortal().Give(this);
}

MatchGroup* MatchGroup::Make(const EngineColor* c) {
    MatchGroup* group = kestrel::FreeList<MatchGroup>::Immortal().Take();
    group->firstCell = group->lastCell = nullptr;
    group->color = c;
    group->touched = false;
    group->hitTimestamp = 0;
    group->hitEvent = nullptr;
    return group;
}

MatchCell* MatchGroup::addCell(EngineCell* cell) {
    MatchCell* entry = MatchCell::Make(cell);
    entry->prevCell = lastCell;
    (lastCell ? lastCell->nextCell : firstCell) = entry;
    lastCell = entry;
    // Overwrites any earlier membership without unlinking it, so the cell should belong to no
    // group.
    cell->match = this;
    cell->matchCell = entry;
    return entry;
}

void MatchGroup::discard() {
    if (EventHitMatchGroup* hit = hitEvent) {
        // Ownership comes back before the event leaves the queue: an event released with its group
        // would dispose it, and the dispose below would do so again. This also clears hitEvent,
        // hence the local copy.
        hit->takeGroup();
        hit->removeFromQueue();
    }
    dispose();
}

void MatchGroup::dispose() {
    for (MatchCell* entry = firstCell; entry;) {
        MatchCell* next = entry->nextCell;
        // A cell that meanwhile points at another group keeps that membership.
        if (entry->cell && entry->cell->match == this) {
            entry->cell->match = nullptr;
            entry->cell->matchCell = nullptr;
        }
        entry->dispose();
        entry = next;
    }
    firstCell = lastCell = nullptr;
    color = nullptr;
    hitEvent = nullptr;
    touched = false;
    kestrel::FreeList<MatchGroup>::Immortal().Give(this);
}

}  // namespace match3
