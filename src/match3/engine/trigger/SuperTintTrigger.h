#pragma once
// The super-colour enclave: announced at once, it locks the bonus cell and SuperTintDelay
// later makes a tint singularity at it that paints every coloured chip outside the matched
// colours into the super colour, one after another in scan-line order. Both steps are pooled
// events on the hit-group layer.

#include <cstdint>

namespace match3 {

class BonusCell;
class Field;

class SuperTintTrigger {
public:
    static constexpr int32_t TYPE_PREEXPLODE = 1;
    static constexpr int32_t TYPE_EXPLODE = 2;

    // `cell` is the first cell of the shape's sorted cell list; every cell from it on stays
    // locked until the painting ends.
    static void Run(Field& field, BonusCell* cell, int32_t colorMask, int32_t hitFlags);
};

}  // namespace match3
