#pragma once
// Float-to-integer conversion of the text engine and the text display object. A plain cast
// of a NaN or of a value beyond int32 is undefined behaviour; boxes, scales, font sizes and
// blurs come from scripts and content, so every such conversion goes through these.

#include <cmath>
#include <cstdint>
#include <limits>

namespace kestrel::platform {

// Truncates toward zero; NaN gives 0, values beyond the int32 range its nearest end.
inline int32_t SaturatingInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

inline int32_t SaturatingCeil(double value) {
    return SaturatingInt(std::ceil(value));
}

inline int32_t SaturatingFloor(double value) {
    return SaturatingInt(std::floor(value));
}

// value limited to [low, high]; NaN gives fallback.
inline double ClampOr(double value, double low, double high, double fallback) {
    if (std::isnan(value))
        return fallback;
    return value < low ? low : value > high ? high : value;
}

}  // namespace kestrel::platform
