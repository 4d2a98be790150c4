#pragma once
// The matched cells of one match, in a doubly linked list of MatchCell, with the group's
// colour. A cell of a group points back at it (`match`, `matchCell`) until the group is
// released. Pooled.

namespace match3 {

class EngineCell;
class EngineColor;
class MatchCell;

class MatchGroup {
public:
    static MatchGroup* Make(EngineColor* color);
    // Appends the cell and lets it point at the group.
    MatchCell* addCell(EngineCell* cell);
    // Releases the group and its cells; the cells that still point at it forget it.
    void dispose();

    MatchCell* firstCell = nullptr;
    MatchCell* lastCell = nullptr;
    EngineColor* color = nullptr;
};

}  // namespace match3
