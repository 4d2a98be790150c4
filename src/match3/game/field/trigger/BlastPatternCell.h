#pragma once
// One cell a blast pushes: its offset from the exploding cell (rows grow downward), when and
// how long the push runs, and the push itself as constant easings: pixels along x and y and
// the jump height.

#include <cstdint>
#include <memory>

#include "fx/easing/Easing.h"

namespace match3 {

struct BlastPatternCell {
    using Value = std::shared_ptr<const kestrel::EasingConstant>;

    int32_t offsetRow = 0;
    int32_t offsetColumn = 0;
    double delay = 0;
    double time = 1;
    double distance = 0;
    double jump = 0;
    Value easingX;
    Value easingY;
    Value easingScale;
};

}  // namespace match3
