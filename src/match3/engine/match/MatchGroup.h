#pragma once
// The matched cells of one match, in a doubly linked list of MatchCell, with the group's
// colour. A cell of a group points back at it (`match`, `matchCell`) until the group is
// released. Pooled.

#include <cstdint>

namespace match3 {

class EngineCell;
class EngineColor;
class EventHitMatchGroup;
class MatchCell;

class MatchGroup {
public:
    static MatchGroup* Make(const EngineColor* color);
    // Appends the cell and lets it point at the group.
    MatchCell* addCell(EngineCell* cell);
    // Releases the group and its cells; the cells that still point at it forget it.
    void dispose();
    // The same for a group that may still own a queued hit: the hit leaves the queue without
    // the group.
    void discard();

    MatchCell* firstCell = nullptr;
    MatchCell* lastCell = nullptr;
    const EngineColor* color = nullptr;
    // Scratch mark while matches are collected.
    bool touched = false;
    int32_t hitTimestamp = 0;
    // The queued hit, which owns the group; none once it ran or was removed.
    EventHitMatchGroup* hitEvent = nullptr;
};

}  // namespace match3
