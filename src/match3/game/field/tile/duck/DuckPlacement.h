#pragma once
// One seat of a duck in a bath arrangement: the duck's origin relative to the piece's
// container (screen orientation, y down), how its reflection is drawn, an optional extra
// shadow picture of the five- or eight-duck set and where it goes (relative to the origin),
// and the way the duck flies off (1 right, 2 left, 3 up).

#include <cstdint>

namespace match3 {

struct DuckPlacement {
    static constexpr int32_t REFLECTION_MODE_NORMAL = 0;
    static constexpr int32_t REFLECTION_MODE_FRONT = 1;
    static constexpr int32_t EXTRA_SHADOW_SOURCE_NONE = 0;
    static constexpr int32_t EXTRA_SHADOW_SOURCE_5 = 1;
    static constexpr int32_t EXTRA_SHADOW_SOURCE_8 = 2;
    static constexpr double GlobalOffsetX = 0;
    static constexpr double GlobalOffsetY = 15;
    static constexpr double BodyOffsetX = 8;
    static constexpr double BodyOffsetY = -35.5;

    // From the body picture's place in bath coordinates (y up): the body lands at (x, -y).
    static constexpr DuckPlacement Create(double bx, double by) {
        DuckPlacement p;
        p.x = bx - BodyOffsetX;
        p.y = -by - BodyOffsetY;
        p.flyDirection = p.x > 20 ? 1 : (p.x < -20 ? 2 : 3);
        return p;
    }
    constexpr DuckPlacement withReflectionMode(int32_t mode) const {
        DuckPlacement p = *this;
        p.reflectionMode = mode;
        return p;
    }
    // The shadow's place given in bath coordinates.
    constexpr DuckPlacement withExtraShadow(int32_t source, int32_t index, double sx,
                                            double sy) const {
        DuckPlacement p = *this;
        p.extraShadowSource = source;
        p.extraShadowIndex = index;
        p.extraShadowX = sx - x;
        p.extraShadowY = -sy - y;
        return p;
    }

    double x = 0;
    double y = 0;
    int32_t reflectionMode = REFLECTION_MODE_NORMAL;
    int32_t extraShadowSource = EXTRA_SHADOW_SOURCE_NONE;
    int32_t extraShadowIndex = 0;
    double extraShadowX = 0;
    double extraShadowY = 0;
    int32_t flyDirection = 3;
};

}  // namespace match3
