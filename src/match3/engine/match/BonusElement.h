#pragma once
// One bonus made from a match group: the cells the shape took, in a singly linked list of
// BonusCell, and the cell and chip of the bonus put on the board (none for a super-colour
// effect). Handed to the observer while it is reported; pooled.

namespace match3 {

class Chip;
class EngineCell;

class BonusCell {
public:
    static BonusCell* Make(EngineCell* cell);
    void dispose();

    EngineCell* cell = nullptr;
    BonusCell* next = nullptr;
    // The chip the cell held when the element was produced; none before that.
    Chip* chip = nullptr;
};

class BonusElement {
public:
    // A cleared element from the free list.
    static BonusElement* Make();
    // Appends a new BonusCell for the cell.
    void addCell(EngineCell* cell);
    // Releases every BonusCell and the element.
    void dispose();

    EngineCell* spawnCell = nullptr;
    Chip* spawnChip = nullptr;
    BonusCell* firstCell = nullptr;
    BonusCell* lastCell = nullptr;
};

}  // namespace match3
