#pragma once
// The reservations of the flying missiles, as the target search reads them: one entry per
// engaged lock in targetedCells (a cell is listed once for every missile locked on it), the
// cells that will receive jam or an energy cube, and the pending aquarium hits and food.
// The missile launcher books and releases them; a turn holds few, so plain lists serve.

#include <cstdint>
#include <vector>

namespace match3 {

class EngineCell;

class MissileLockState {
public:
    void clear() {
        targetedCells.clear();
        targetedJams.clear();
        targetedEnergycubes.clear();
        pendingAquariumHits = 0;
        pendingFood = 0;
    }

    std::vector<EngineCell*> targetedCells;
    std::vector<EngineCell*> targetedJams;
    std::vector<EngineCell*> targetedEnergycubes;
    int32_t pendingAquariumHits = 0;
    int32_t pendingFood = 0;
};

}  // namespace match3
