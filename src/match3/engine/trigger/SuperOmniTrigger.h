#pragma once
// The super-colour five: announced at once, it sets off the left variant of the OmniOmni nuke
// at the bonus cell SuperOmniDelay later and holds the ultimate effects back for the nuke's
// run. Both steps are pooled events on the hit-group layer.

#include <cstdint>

namespace match3 {

class BonusCell;
class Field;

class SuperOmniTrigger {
public:
    static constexpr int32_t TYPE_PREEXPLODE = 1;
    static constexpr int32_t TYPE_EXPLODE = 2;

    // `cell` is the first cell of the shape's sorted cell list. The colour mask is not
    // carried: the nuke hits every colour.
    static void Run(Field& field, BonusCell* cell, int32_t colorMask, int32_t hitFlags);
};

}  // namespace match3
