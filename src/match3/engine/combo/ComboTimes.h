#pragma once
// The roles and timings of carrying out a combo: which of the two chips is the primary for
// the direction of the swap, and the cell locks, the combo time and the donor's decay time
// the engine constants give its type.

#include <cstdint>

namespace match3 {

class Combo;
class EngineConstants;

struct ComboTimes {
    // Whether the primary is the moved chip (the chip of the swap's from-cell), for the
    // inverse flag of the lookup: the consumed kind follows the consume strategy, whichever
    // way the player swapped.
    static bool NeedSwap(const Combo& combo, bool inverse);
    static ComboTimes Of(const Combo& combo, bool needSwap, const EngineConstants& constants);

    // Locks of the from-cell and the to-cell as the chips come together (0: none).
    int32_t fromCellLock = 0;
    int32_t toCellLock = 0;
    // The in-place move of the primary; both cells and both chips' matching are locked for
    // it afterwards. A swap-type combo takes no time of its own.
    int32_t time = 0;
    // The donor's decay; 0 for a swap-type combo, whose donor the combo does not destroy.
    int32_t donorDecay = 0;
};

}  // namespace match3
