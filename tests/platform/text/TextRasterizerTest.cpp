/*
 * Holds the rasterizer's drop shadow to a slow reference, byte for byte. Both work in place, so
 * each run gets its own copy of a layer that a fixed sequence fills the same way every time. Each
 * shadow case meets three ink areas and runs twice, once with the whole layer given as ink and
 * once with the true area; the area handed back must then enclose all that was drawn. Two more
 * tests cover a glowing text blended onto a filled bitmap and a layer with nothing on it.
 */
#include "platform/text/TextRasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text/PixelMath.h"
#include "platform/text/TextField.h"

namespace kestrel::platform {
namespace {

// The shadow computed the plain way, over every pixel of the layer with a blur pass over every
// line: what the rasterizer must give byte for byte however it narrows its work.
namespace plain {

// Multiplies two values where 255 stands for one, rounding to the nearest: 128 * 128 gives (16384
// + 127) / 255 = 64. Multiplying by 255 changes nothing. Results are compared byte for byte, so a
// different rounding here would fail the tests.
uint32_t Mul255(uint32_t a, uint32_t b) {
    return (a * b + 127) / 255;
}

// Lays the premultiplied colour given by value over px and leaves the result in px. Alpha 255
// replaces px and an all-zero source leaves it as it was. The caps keep a sum above 255 from
// wrapping around.
void Over(uint8_t* px, uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
    const uint32_t keep = 255 - a;
    px[0] = static_cast<uint8_t>(std::min<uint32_t>(255, b + Mul255(px[0], keep)));
    px[1] = static_cast<uint8_t>(std::min<uint32_t>(255, g + Mul255(px[1], keep)));
    px[2] = static_cast<uint8_t>(std::min<uint32_t>(255, r + Mul255(px[2], keep)));
    px[3] = static_cast<uint8_t>(std::min<uint32_t>(255, a + Mul255(px[3], keep)));
}

void BoxPass(std::vector<uint32_t>& a, int32_t width, int32_t height, int32_t radius, bool rows) {
    if (radius <= 0)
        return;
    const int32_t lines = rows ? height : width, length = rows ? width : height;
    // Neighbours in a column are a whole row apart in the array.
    const size_t step = rows ? 1 : static_cast<size_t>(width);
    const uint32_t window = static_cast<uint32_t>(2 * radius + 1);
    // The sums have to read the values from before this pass, so each line is copied before it is
    // overwritten.
    std::vector<uint32_t> line(static_cast<size_t>(length));
    for (int32_t l = 0; l < lines; ++l) {
        const size_t base = rows ? static_cast<size_t>(l) * width : static_cast<size_t>(l);
        for (int32_t i = 0; i < length; ++i)
            line[i] = a[base + i * step];
        for (int32_t i = 0; i < length; ++i) {
            uint64_t sum = 0;
            // j runs below 0 and past the end on purpose, so it has to be signed.
            for (int32_t j = i - radius; j <= i + radius; ++j)
                sum += (j >= 0 && j < length) ? line[j] : 0;
            a[base + i * step] = static_cast<uint32_t>((sum + window / 2) / window);
        }
    }
}

// Works in three steps: the text's alpha is copied with the offset, blurred, then coloured and
// combined with the text. The layer is overwritten only in the last step, since the first reads
// alpha from other pixels.
void Shadow(const DropShadowFilter& filter, std::vector<uint8_t>& layer, int32_t width,
            int32_t height) {
    const size_t count = static_cast<size_t>(width) * height;
    const double distance =
        ClampOr(filter.distance, -DropShadowFilter::MaxDistance, DropShadowFilter::MaxDistance, 0);
    // Degrees to radians. The cosine of an infinite angle is not a number, so such an angle counts
    // as 0.
    const double angle =
        std::isfinite(filter.angle) ? filter.angle * 3.14159265358979323846 / 180 : 0;
    // The shadow moves by whole pixels: distance 4 at 45 degrees is 2.83 each way and becomes 3
    // right and 3 down, distance 9 at 225 degrees becomes 6 left and 6 up.
    const int32_t dx = SaturatingInt(std::round(distance * std::cos(angle)));
    const int32_t dy = SaturatingInt(std::round(distance * std::sin(angle)));
    std::vector<uint32_t> shadow(count);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            // The source pixel is found by going back along the offset, in 64 bits so that a large
            // offset cannot overflow.
            const int64_t sx = int64_t{x} - dx, sy = int64_t{y} - dy;
            const bool inside = sx >= 0 && sx < width && sy >= 0 && sy < height;
            const uint32_t a = inside ? layer[(static_cast<size_t>(sy) * width + sx) * 4 + 3] : 0;
            // An inner shadow is cast by what surrounds the text, hence the inverted alpha. A
            // source pixel outside the layer has alpha 0 and so casts a full inner shadow.
            shadow[static_cast<size_t>(y) * width + x] = filter.inner ? 255 - a : a;
        }
    const int32_t quality = std::clamp(filter.quality, 0, DropShadowFilter::MaxQuality);
    // The blur is a full width and the radius half of it: a blur of 14 gives radius 7 and a window
    // of 15 pixels.
    const int32_t rx = SaturatingInt(ClampOr(filter.blurX, 0, DropShadowFilter::MaxBlur, 0) / 2);
    const int32_t ry = SaturatingInt(ClampOr(filter.blurY, 0, DropShadowFilter::MaxBlur, 0) / 2);
    // Each box pass rounds to whole numbers, so doing all rows first and all columns afterwards
    // could give other bytes. With quality 0 the shadow stays unblurred.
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
        // The cap comes before alpha: a shadow value of 10 at strength 40 is cut from 400 to 255,
        // and alpha 0.5 then gives 127.5, not 200.
        double s = std::min(255.0, shadow[i] * strength) * alpha;
        // Confines an inner shadow to the text, in proportion to its alpha.
        if (filter.inner)
            s = s * textAlpha / 255;
        const uint32_t sa = static_cast<uint32_t>(std::lround(std::clamp(s, 0.0, 255.0)));
        uint8_t out[4] = {static_cast<uint8_t>(Mul255(cb, sa)),
                          static_cast<uint8_t>(Mul255(cg, sa)),
                          static_cast<uint8_t>(Mul255(cr, sa)), static_cast<uint8_t>(sa)};
        // With an outer shadow, knockout cuts the text's shape out of it and wins over hideObject;
        // otherwise the text goes on top unless it is hidden. An inner shadow goes on top of the
        // text. In the remaining cases out already holds the shadow alone, which replaces the
        // text.
        if (!filter.inner && filter.knockout) {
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

}  // namespace plain

// A premultiplied layer with "text" over [x0, x1) × [y0, y1): solid and anti-aliased pixels
// and holes, from a fixed pseudo-random sequence.
std::vector<uint8_t> Layer(int32_t width, int32_t height, const PixelArea& ink) {
    std::vector<uint8_t> layer(static_cast<size_t>(width) * height * 4, 0);
    uint32_t seed = 12345;
    for (int32_t y = ink.y0; y < ink.y1; ++y)
        for (int32_t x = ink.x0; x < ink.x1; ++x) {
            seed = seed * 1103515245u + 12345u;
            // Of the eight values three make a hole and three a solid pixel; the other two take
            // their alpha from the next lower bits.
            const uint32_t pick = seed >> 16 & 7;
            const uint8_t a = pick < 3 ? 0 : pick < 6 ? 255 : static_cast<uint8_t>(seed >> 8);
            uint8_t* px = layer.data() + (static_cast<size_t>(y) * width + x) * 4;
            // No channel exceeds the alpha, as premultiplied colours require: alpha 255 gives 191,
            // 127 and 255, and a hole is zero throughout.
            px[0] = static_cast<uint8_t>(a * 3 / 4);
            px[1] = static_cast<uint8_t>(a / 2);
            px[2] = a;
            px[3] = a;
        }
    return layer;
}

// The rows of the table fill the fields by position, so a reordered field silently changes each
// case. Angles are in degrees.
struct ShadowCase {
    const char* name;
    double distance, angle, blurX, blurY, strength, alpha;
    int32_t quality;
    bool inner, knockout, hideObject;
};

// The glow of the shoutouts, offsets within and beyond the layer, blurs wider than it, one
// direction only, many passes, and every way of showing the text.
const ShadowCase Cases[] = {
    {"glow", 0, 45, 17, 17, 40, 1, 2, false, false, false},
    {"glow inner", 0, 45, 14, 8, 40, 1, 3, true, false, false},
    {"default", 4, 45, 4, 4, 1, 1, 1, false, false, false},
    {"sharp moved", 6, 0, 0, 0, 1, 0.5, 1, false, false, false},
    {"moved up left", 9, 225, 5, 3, 2.5, 0.7, 2, false, false, false},
    {"off the layer", 200, 30, 6, 6, 1, 1, 1, false, false, false},
    {"off the layer inner", 200, 30, 6, 6, 1, 1, 1, true, false, false},
    {"wider than the layer", 3, 90, 120, 90, 3, 1, 3, false, false, false},
    {"wider than the layer inner", 3, 90, 120, 90, 3, 1, 2, true, false, false},
    {"rows only", 2, 10, 9, 0, 1, 1, 4, false, false, false},
    {"columns only inner", 2, 100, 1, 7, 1.5, 1, 2, true, false, false},
    {"odd blur", 1, 45, 3.9, 5.5, 1, 0.3, 15, false, false, false},
    {"no passes", 4, 45, 8, 8, 1, 1, 0, false, false, false},
    {"knockout", 3, 60, 6, 4, 2, 1, 2, false, true, false},
    {"knockout inner", 3, 60, 6, 4, 2, 1, 2, true, true, false},
    {"hidden", 5, 135, 4, 6, 1, 0.9, 1, false, false, true},
    {"hidden inner", 5, 135, 4, 6, 1, 0.9, 1, true, false, true},
    {"faint inner", 2, 45, 4, 4, 0.37, 0.61, 1, true, false, false},
};

TEST(TextRasterizerTest, ShadowsMatchThePlainComputationByteForByte) {
    // Width and height differ, so mixing them up shows in the result.
    constexpr int32_t width = 61, height = 37;
    // Ink in the middle, touching two edges, and covering the whole layer.
    const PixelArea inks[] = {PixelArea::Of(20, 11, 39, 25), PixelArea::Of(0, 25, 14, 37),
                              PixelArea::Of(0, 0, width, height)};
    for (const ShadowCase& c : Cases)
        for (const PixelArea& ink : inks) {
            SCOPED_TRACE(std::string(c.name) + " ink at " + std::to_string(ink.x0) + "," +
                         std::to_string(ink.y0));
            DropShadowFilter filter;
            filter.distance = c.distance;
            filter.angle = c.angle;
            // Three different channels, so that a swapped order cannot pass.
            filter.color = 0x40C0FF;
            filter.alpha = c.alpha;
            filter.blurX = c.blurX;
            filter.blurY = c.blurY;
            filter.strength = c.strength;
            filter.quality = c.quality;
            filter.inner = c.inner;
            filter.knockout = c.knockout;
            filter.hideObject = c.hideObject;
            std::vector<uint8_t> expected = Layer(width, height, ink);
            plain::Shadow(filter, expected, width, height);
            std::vector<uint8_t> whole = Layer(width, height, ink);
            // With the whole layer named as ink there is nothing to leave out, which checks the
            // arithmetic by itself.
            TextRasterizer::ApplyShadow(filter, whole, width, height,
                                        PixelArea::Of(0, 0, width, height));
            EXPECT_EQ(whole, expected);
            // Now only the true ink area is given, so pixels skipped wrongly would show up here.
            std::vector<uint8_t> narrowed = Layer(width, height, ink);
            const PixelArea drawn =
                TextRasterizer::ApplyShadow(filter, narrowed, width, height, ink);
            // Has to be fatal: the loop below reads expected in place of narrowed, which is valid
            // only while the two are equal.
            ASSERT_EQ(narrowed, expected);
            // Nothing lies outside the area it answers.
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x) {
                    // The area is half open, so x1 and y1 already lie outside it.
                    if (x >= drawn.x0 && x < drawn.x1 && y >= drawn.y0 && y < drawn.y1)
                        continue;
                    for (int b = 0; b < 4; ++b)
                        ASSERT_EQ(expected[(static_cast<size_t>(y) * width + x) * 4 + b], 0)
                            << x << "," << y;
                }
        }
}

TEST(TextRasterizerTest, AGlowingTextLiesOverWhatTheBitmapHolds) {
    TextField field;
    field.setWidth(60);
    field.setHeight(30);
    TextFormat format;
    format.size = 18;
    format.color = 0x30A0F0;
    field.setDefaultTextFormat(format);
    field.setText("Glow");
    DropShadowFilter glow;
    glow.distance = 0;
    glow.color = 0xFFFFFF;
    glow.blurX = glow.blurY = 9;
    glow.strength = 3;
    field.setFilters({glow});
    constexpr int32_t width = 60, height = 30;
    // Drawn onto an empty bitmap, the field leaves exactly its own premultiplied pixels, since
    // blending over zeros adds nothing.
    std::vector<uint8_t> alone(static_cast<size_t>(width) * height * 4, 0);
    field.draw(alone.data(), width, height);
    // Opaque, translucent and empty background pixels.
    std::vector<uint8_t> background = Layer(width, height, PixelArea::Of(0, 0, width, height));
    // Copied before the field is drawn, because that draw changes background in place.
    std::vector<uint8_t> expected = background;
    // Text and glow count as one finished picture that is blended once; blending the glow and then
    // the text onto the background would round differently.
    for (size_t i = 0; i < alone.size(); i += 4)
        plain::Over(expected.data() + i, alone[i], alone[i + 1], alone[i + 2], alone[i + 3]);
    field.draw(background.data(), width, height);
    EXPECT_EQ(background, expected);
}

TEST(TextRasterizerTest, AnEmptyLayerStaysEmpty) {
    std::vector<uint8_t> layer(8 * 8 * 4, 0);
    DropShadowFilter filter;
    // The inner shadow is the telling case: inverting an empty layer gives alpha 255 everywhere,
    // and only the scaling by the text's alpha of 0 leaves nothing to draw.
    filter.inner = true;
    EXPECT_TRUE(TextRasterizer::ApplyShadow(filter, layer, 8, 8, PixelArea{}).empty());
    EXPECT_EQ(layer, std::vector<uint8_t>(8 * 8 * 4, 0));
}

}  // namespace
}  // namespace kestrel::platform
