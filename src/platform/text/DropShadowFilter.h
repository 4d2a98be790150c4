#pragma once
// The one filter kind of the text engine: a shadow of the drawn text's coverage, moved by
// distance along angle (degrees, y downward), box-blurred quality times by blurX × blurY
// pixels, its alpha multiplied by strength. Outer shadows lie under the text, inner ones
// inside its shapes over it; knockout leaves only the shadow where the text is not (outer)
// or is (inner), hideObject draws the shadow without the text.
//
// Drawing limits what content can ask for: blurs to 0..255 pixels, quality to 0..15 passes,
// strength to 0..255 and distance to ±10,000 pixels.

#include <cstdint>

namespace kestrel::platform {

struct DropShadowFilter {
    double distance = 4;
    double angle = 45;
    uint32_t color = 0;  // 0xRRGGBB
    double alpha = 1;
    double blurX = 4;
    double blurY = 4;
    double strength = 1;
    int32_t quality = 1;
    bool inner = false;
    bool knockout = false;
    bool hideObject = false;

    static constexpr double MaxBlur = 255;
    static constexpr int32_t MaxQuality = 15;
    static constexpr double MaxStrength = 255;
    static constexpr double MaxDistance = 10000;

    bool operator==(const DropShadowFilter& other) const = default;
};

}  // namespace kestrel::platform
