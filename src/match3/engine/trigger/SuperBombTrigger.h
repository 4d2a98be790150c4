#pragma once
// The super-colour bomb shape: announced at once, it sets off the SuperBomb explosion at the
// bonus cell SuperBombDelay later. Both steps are pooled events on the hit-group layer.

#include <cstdint>

namespace match3 {

class BonusCell;
class Field;

class SuperBombTrigger {
public:
    static constexpr int32_t TYPE_PREEXPLODE = 1;
    static constexpr int32_t TYPE_EXPLODE = 2;

    // `cell` is the first cell of the shape's sorted cell list.
    static void Run(Field& field, BonusCell* cell, int32_t colorMask, int32_t hitFlags);
};

}  // namespace match3
