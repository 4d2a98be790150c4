#pragma once
// Draws a laid-out text at a scale (pixels per field unit) into a premultiplied BGRA bitmap,
// over what it holds: glyphs through FreeType's anti-aliasing, underlines with their partial
// pixel coverage, then each drop shadow in order on what the text and the earlier filters
// drew. Everything outside the bitmap is clipped. Work is kept to the pixels the text and its
// shadows can reach.

#include <cstdint>
#include <vector>

#include "platform/text/DropShadowFilter.h"
#include "platform/text/TextLayout.h"

namespace kestrel::platform {

// Pixels [x0, x1) × [y0, y1); an empty one is all zeros.
struct PixelArea {
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static PixelArea Of(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    bool empty() const { return x0 >= x1; }
    int32_t width() const { return x1 - x0; }
    int32_t height() const { return y1 - y0; }
    PixelArea clipped(int32_t width, int32_t height) const;
    PixelArea moved(int64_t dx, int64_t dy) const;
    PixelArea grown(int64_t dx, int64_t dy) const;
    PixelArea joined(const PixelArea& other) const;
};

class TextRasterizer {
public:
    static void Draw(const TextLayout& layout, double scale,
                     const std::vector<DropShadowFilter>& filters, uint8_t* bgra, int32_t width,
                     int32_t height);
    // The shadow of a premultiplied BGRA layer applied in place, where every byte outside
    // inked is 0 (the whole layer for any layer); the result is 0 outside the area returned.
    static PixelArea ApplyShadow(const DropShadowFilter& filter, std::vector<uint8_t>& layer,
                                 int32_t width, int32_t height, PixelArea inked);
};

}  // namespace kestrel::platform
