#pragma once
// One match a swap would make: the bonus shape it would create (none for a plain match) and
// its cells in the field's in-match order. Pooled for the whole program.

#include <vector>

namespace match3 {

class Bonus;
class EngineCell;

class SwapMatchShape {
public:
    static SwapMatchShape* Make();
    // Empties the cells, clears the bonus and gives the shape back.
    void dispose();

    const Bonus* madeBonus = nullptr;
    std::vector<EngineCell*> cells;
};

}  // namespace match3
