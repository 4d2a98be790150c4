#pragma once
// One goal piece the goal hint pulses: the cell, the piece (a chip or a tile) and its kind.
// Pooled: taken with Make and given back with dispose.

#include <cstdint>

namespace match3 {

class EngineCell;
class PieceBase;

class GoalElement {
public:
    static constexpr int32_t DiamondChip = 0;
    static constexpr int32_t FishyChip = 1;
    static constexpr int32_t GoldTile = 2;

    static GoalElement* Make(EngineCell& cell, PieceBase& object, int32_t type);
    // Back to the free list; the fields are set again by the next Make.
    void dispose();

    EngineCell* cell = nullptr;
    PieceBase* object = nullptr;
    int32_t type = DiamondChip;
};

}  // namespace match3
