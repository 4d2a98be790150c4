#pragma once
// The point where four cells meet: A above left, B above right, C below left, D below
// right; filed under A. The gravity bits say which diagonal slides through the point are
// allowed; exactly GRAVITY_AUTO lets the slides follow the borders. Pooled: Make takes a
// corner from the class's free list, dispose puts it back, after which the former holder
// must not use it.

#include <cstdint>

namespace match3 {

class CellCorner {
public:
    static constexpr int32_t GRAVITY_NONE = 0;
    // From D up-left into A.
    static constexpr int32_t GRAVITY_LEFT_TOP_BIT = 1;
    // From B down-left into C.
    static constexpr int32_t GRAVITY_LEFT_BOTTOM_BIT = 2;
    // From C up-right into B.
    static constexpr int32_t GRAVITY_RIGHT_TOP_BIT = 4;
    // From A down-right into D.
    static constexpr int32_t GRAVITY_RIGHT_BOTTOM_BIT = 8;
    static constexpr int32_t GRAVITY_AUTO = 16;

    // A corner with gravity GRAVITY_AUTO.
    static CellCorner* Make();
    void dispose();

    int32_t gravity = GRAVITY_AUTO;
};

}  // namespace match3
