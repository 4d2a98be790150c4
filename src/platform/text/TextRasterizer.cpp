#include "platform/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

#include "platform/text/PixelMath.h"

namespace kestrel::platform {

namespace {

constexpr double Pi = 3.14159265358979323846;

uint32_t Mul255(uint32_t a, uint32_t b) {
    return (a * b + 127) / 255;
}

// Premultiplied source (b, g, r, a) over the pixel.
void Over(uint8_t* px, uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
    const uint32_t keep = 255 - a;
    px[0] = static_cast<uint8_t>(std::min<uint32_t>(255, b + Mul255(px[0], keep)));
    px[1] = static_cast<uint8_t>(std::min<uint32_t>(255, g + Mul255(px[1], keep)));
    px[2] = static_cast<uint8_t>(std::min<uint32_t>(255, r + Mul255(px[2], keep)));
    px[3] = static_cast<uint8_t>(std::min<uint32_t>(255, a + Mul255(px[3], keep)));
}

void Cover(uint8_t* px, uint32_t color, uint32_t coverage) {
    Over(px, Mul255(color & 0xFF, coverage), Mul255(color >> 8 & 0xFF, coverage),
         Mul255(color >> 16 & 0xFF, coverage), coverage);
}

void FillRect(const LaidRect& rect, double scale, uint8_t* bgra, int32_t width, int32_t height) {
    const double x1 = rect.x1 * scale, x2 = rect.x2 * scale;
    const double y1 = rect.y1 * scale, y2 = std::max(rect.y2 * scale, y1 + 1);
    const int32_t px1 = std::max(0, SaturatingFloor(x1)), px2 = std::min(width, SaturatingCeil(x2));
    const int32_t py1 = std::max(0, SaturatingFloor(y1)),
                  py2 = std::min(height, SaturatingCeil(y2));
    for (int32_t y = py1; y < py2; ++y) {
        const double cy = std::min<double>(y + 1, y2) - std::max<double>(y, y1);
        for (int32_t x = px1; x < px2; ++x) {
            const double cx = std::min<double>(x + 1, x2) - std::max<double>(x, x1);
            const uint32_t coverage =
                static_cast<uint32_t>(std::lround(std::clamp(cx * cy, 0.0, 1.0) * 255));
            Cover(bgra + (static_cast<size_t>(y) * width + x) * 4, rect.color, coverage);
        }
    }
}

// One box-blur pass along rows (step 1) or columns, window of 2 × radius + 1, in place.
void BoxPass(std::vector<uint32_t>& a, int32_t width, int32_t height, int32_t radius, bool rows) {
    if (radius <= 0)
        return;
    const int32_t lines = rows ? height : width, length = rows ? width : height;
    const size_t step = rows ? 1 : static_cast<size_t>(width);
    const uint32_t window = static_cast<uint32_t>(2 * radius + 1);
    std::vector<uint32_t> line(static_cast<size_t>(length));
    for (int32_t l = 0; l < lines; ++l) {
        const size_t base = rows ? static_cast<size_t>(l) * width : static_cast<size_t>(l);
        for (int32_t i = 0; i < length; ++i)
            line[i] = a[base + i * step];
        uint64_t sum = 0;
        for (int32_t i = -radius; i <= radius; ++i)
            sum += (i >= 0 && i < length) ? line[i] : 0;
        for (int32_t i = 0; i < length; ++i) {
            a[base + i * step] = static_cast<uint32_t>((sum + window / 2) / window);
            const int32_t out = i - radius, in = i + radius + 1;
            sum -= (out >= 0 && out < length) ? line[out] : 0;
            sum += (in >= 0 && in < length) ? line[in] : 0;
        }
    }
}

}  // namespace

void TextRasterizer::ApplyShadow(const DropShadowFilter& filter, std::vector<uint8_t>& layer,
                                 int32_t width, int32_t height) {
    const size_t count = static_cast<size_t>(width) * height;
    const double distance =
        ClampOr(filter.distance, -DropShadowFilter::MaxDistance, DropShadowFilter::MaxDistance, 0);
    const double angle = std::isfinite(filter.angle) ? filter.angle * Pi / 180 : 0;
    const int32_t dx = SaturatingInt(std::round(distance * std::cos(angle)));
    const int32_t dy = SaturatingInt(std::round(distance * std::sin(angle)));
    // Source coverage, moved by the offset; outside the layer an outer shadow sees nothing
    // and an inner one sees everything (the text's outside).
    std::vector<uint32_t> shadow(count);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int64_t sx = int64_t{x} - dx, sy = int64_t{y} - dy;
            const bool inside = sx >= 0 && sx < width && sy >= 0 && sy < height;
            const uint32_t a = inside ? layer[(static_cast<size_t>(sy) * width + sx) * 4 + 3] : 0;
            shadow[static_cast<size_t>(y) * width + x] = filter.inner ? 255 - a : a;
        }
    const int32_t quality = std::clamp(filter.quality, 0, DropShadowFilter::MaxQuality);
    const int32_t rx = SaturatingInt(ClampOr(filter.blurX, 0, DropShadowFilter::MaxBlur, 0) / 2);
    const int32_t ry = SaturatingInt(ClampOr(filter.blurY, 0, DropShadowFilter::MaxBlur, 0) / 2);
    for (int32_t pass = 0; pass < quality; ++pass) {
        BoxPass(shadow, width, height, rx, true);
        BoxPass(shadow, width, height, ry, false);
    }
    const double strength = ClampOr(filter.strength, 0, DropShadowFilter::MaxStrength, 0);
    const double alpha = ClampOr(filter.alpha, 0, 1, 0);
    const uint32_t cb = filter.color & 0xFF, cg = filter.color >> 8 & 0xFF,
                   cr = filter.color >> 16 & 0xFF;
    for (size_t i = 0; i < count; ++i) {
        uint8_t* px = layer.data() + i * 4;
        const uint32_t textAlpha = px[3];
        double s = std::min(255.0, shadow[i] * strength) * alpha;
        if (filter.inner)
            s = s * textAlpha / 255;
        const uint32_t sa = static_cast<uint32_t>(std::lround(std::clamp(s, 0.0, 255.0)));
        uint8_t out[4] = {static_cast<uint8_t>(Mul255(cb, sa)),
                          static_cast<uint8_t>(Mul255(cg, sa)),
                          static_cast<uint8_t>(Mul255(cr, sa)), static_cast<uint8_t>(sa)};
        if (!filter.inner && filter.knockout) {
            // Only the shadow, cut away where the text covers it.
            for (uint8_t& c : out)
                c = static_cast<uint8_t>(Mul255(c, 255 - textAlpha));
        } else if (!filter.inner && !filter.hideObject) {
            uint8_t text[4] = {px[0], px[1], px[2], px[3]};
            Over(out, text[0], text[1], text[2], text[3]);
        } else if (filter.inner && !filter.knockout && !filter.hideObject) {
            uint8_t text[4] = {px[0], px[1], px[2], px[3]};
            Over(text, out[0], out[1], out[2], out[3]);
            std::copy(text, text + 4, out);
        }
        std::copy(out, out + 4, px);
    }
}

void TextRasterizer::Draw(const TextLayout& layout, double scale,
                          const std::vector<DropShadowFilter>& filters, uint8_t* bgra,
                          int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || !(scale > 0) || !std::isfinite(scale))
        return;
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<uint8_t> layer(count * 4, 0);
    FontEngine& engine = FontEngine::Instance();
    for (const LaidGlyph& g : layout.glyphs) {
        const double px = g.x * scale, py = g.y * scale;
        if (!std::isfinite(px) || !std::isfinite(py))
            continue;
        const double fx = px - std::floor(px), fy = py - std::floor(py);
        GlyphCoverage cov;
        if (!engine.draw(g.face, g.glyph, g.size * scale, g.oblique, fx, fy, cov))
            continue;
        const int64_t left = int64_t{SaturatingFloor(px)} + cov.left;
        const int64_t top = int64_t{SaturatingFloor(py)} - cov.top;
        for (int32_t row = 0; row < cov.height; ++row) {
            const int64_t y = top + row;
            if (y < 0 || y >= height)
                continue;
            const uint8_t* src = cov.rows + static_cast<ptrdiff_t>(row) * cov.pitch;
            for (int32_t col = 0; col < cov.width; ++col) {
                const int64_t x = left + col;
                if (x < 0 || x >= width || src[col] == 0)
                    continue;
                Cover(layer.data() + (static_cast<size_t>(y) * width + x) * 4, g.color, src[col]);
            }
        }
    }
    for (const LaidRect& rect : layout.underlines)
        FillRect(rect, scale, layer.data(), width, height);
    for (const DropShadowFilter& filter : filters)
        ApplyShadow(filter, layer, width, height);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* s = layer.data() + i * 4;
        if (s[3] != 0 || s[0] != 0 || s[1] != 0 || s[2] != 0)
            Over(bgra + i * 4, s[0], s[1], s[2], s[3]);
    }
}

}  // namespace kestrel::platform
