#pragma once
// Draws a laid-out text at a scale (pixels per field unit) into a premultiplied BGRA bitmap,
// over what it holds: glyphs through FreeType's anti-aliasing, underlines with their partial
// pixel coverage, then each drop shadow in order on what the text and the earlier filters
// drew. Everything outside the bitmap is clipped.

#include <cstdint>
#include <vector>

#include "platform/text/DropShadowFilter.h"
#include "platform/text/TextLayout.h"

namespace kestrel::platform {

class TextRasterizer {
public:
    static void Draw(const TextLayout& layout, double scale,
                     const std::vector<DropShadowFilter>& filters, uint8_t* bgra, int32_t width,
                     int32_t height);
    // The shadow of a premultiplied BGRA layer applied in place.
    static void ApplyShadow(const DropShadowFilter& filter, std::vector<uint8_t>& layer,
                            int32_t width, int32_t height);
};

}  // namespace kestrel::platform
