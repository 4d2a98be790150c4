#include "platform/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/text/PixelMath.h"

namespace kestrel::platform {

namespace {

constexpr double Pi = 3.14159265358979323846;

uint32_t Mul255(uint32_t a, uint32_t b) {
    return (a * b + 127) / 255;
}

uint32_t Word(const uint8_t* px) {
    uint32_t word;
    std::memcpy(&word, px, 4);
    return word;
}

// Premultiplied source (b, g, r, a) over the pixel.
void Over(uint8_t* px, uint32_t b, uint32_t g, uint32_t r, uint32_t a) {
    // Most pixels of a text and its glow take a side whole: nothing over the pixel leaves it,
    // an opaque source or an empty pixel gives the source (Mul255 of 0 is 0, of 255 the other).
    if ((b | g | r | a) == 0)
        return;
    if (a == 255 || Word(px) == 0) {
        px[0] = static_cast<uint8_t>(std::min<uint32_t>(255, b));
        px[1] = static_cast<uint8_t>(std::min<uint32_t>(255, g));
        px[2] = static_cast<uint8_t>(std::min<uint32_t>(255, r));
        px[3] = static_cast<uint8_t>(std::min<uint32_t>(255, a));
        return;
    }
    const uint32_t keep = 255 - a;
    px[0] = static_cast<uint8_t>(std::min<uint32_t>(255, b + Mul255(px[0], keep)));
    px[1] = static_cast<uint8_t>(std::min<uint32_t>(255, g + Mul255(px[1], keep)));
    px[2] = static_cast<uint8_t>(std::min<uint32_t>(255, r + Mul255(px[2], keep)));
    px[3] = static_cast<uint8_t>(std::min<uint32_t>(255, a + Mul255(px[3], keep)));
}

void Cover(uint8_t* px, uint32_t color, uint32_t coverage) {
    const uint32_t b = Mul255(color & 0xFF, coverage), g = Mul255(color >> 8 & 0xFF, coverage),
                   r = Mul255(color >> 16 & 0xFF, coverage);
    if (Word(px) == 0) {  // what Over gives on an empty pixel
        px[0] = static_cast<uint8_t>(b);
        px[1] = static_cast<uint8_t>(g);
        px[2] = static_cast<uint8_t>(r);
        px[3] = static_cast<uint8_t>(coverage);
        return;
    }
    Over(px, b, g, r, coverage);
}

// Returns the area it drew on.
PixelArea FillRect(const LaidRect& rect, double scale, uint8_t* bgra, int32_t width,
                   int32_t height) {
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
    return PixelArea::Of(px1, py1, px2, py2);
}

// Lines reused by every blur pass of a shadow.
struct BlurScratch {
    std::vector<uint8_t> line;
    std::vector<uint32_t> sums;
};

// A shadow's coverage over the area of its working buffer.
class ShadowBuffer {
public:
    explicit ShadowBuffer(const PixelArea& area)
        : area_(area), values_(static_cast<size_t>(area.width()) * area.height()) {}
    const PixelArea& area() const { return area_; }
    uint8_t* row(int32_t y, int32_t x) { return values_.data() + Index(y, x); }
    const uint8_t* row(int32_t y, int32_t x) const { return values_.data() + Index(y, x); }
    void swap(ShadowBuffer& other) { values_.swap(other.values_); }

private:
    size_t Index(int32_t y, int32_t x) const {
        return static_cast<size_t>(y - area_.y0) * static_cast<size_t>(area_.width()) +
               static_cast<size_t>(x - area_.x0);
    }

    PixelArea area_;
    std::vector<uint8_t> values_;
};

// One box-blur pass along rows or columns, window of 2 × radius + 1, from src into dst. src
// holds the values over `from`, everything outside it counts as 0 (beyond the layer, or where
// nothing reaches); dst gets them over `to`, whose lines lie inside `from` and whose windows
// see nothing of `from` beyond `to` grown by the radius. A running sum makes each value cost
// the same at any radius.
void BoxPass(const ShadowBuffer& src, ShadowBuffer& dst, const PixelArea& from, const PixelArea& to,
             int32_t radius, bool rows, BlurScratch& scratch) {
    const uint32_t window = static_cast<uint32_t>(2 * radius + 1), half = window / 2;
    const int32_t n = to.width();
    if (rows) {
        // The line padded with the zeros its windows see beyond `from`.
        const int32_t start = to.x0 - radius;
        scratch.line.assign(static_cast<size_t>(n) + 2 * static_cast<size_t>(radius), 0);
        uint8_t* line = scratch.line.data();
        for (int32_t y = to.y0; y < to.y1; ++y) {
            std::copy(src.row(y, from.x0), src.row(y, from.x0) + from.width(),
                      line + (from.x0 - start));
            uint32_t sum = 0;
            for (int32_t i = 0; i < 2 * radius; ++i)
                sum += line[i];
            uint8_t* out = dst.row(y, to.x0);
            for (int32_t i = 0; i < n; ++i) {
                sum += line[i + 2 * radius];
                out[i] = static_cast<uint8_t>((sum + half) / window);
                sum -= line[i];
            }
        }
        return;
    }
    // The columns run down together: one running sum each, whole rows added and taken away
    // (a row of zeros for those beyond `from`).
    scratch.sums.assign(static_cast<size_t>(n), 0);
    scratch.line.assign(static_cast<size_t>(n), 0);
    uint32_t* sums = scratch.sums.data();
    const auto row = [&](int32_t y) {
        return y >= from.y0 && y < from.y1 ? src.row(y, to.x0) : scratch.line.data();
    };
    for (int32_t y = to.y0 - radius; y < to.y0 + radius; ++y) {
        const uint8_t* in = row(y);
        for (int32_t i = 0; i < n; ++i)
            sums[i] += in[i];
    }
    for (int32_t y = to.y0; y < to.y1; ++y) {
        const uint8_t* in = row(y + radius);
        const uint8_t* gone = row(y - radius);
        uint8_t* out = dst.row(y, to.x0);
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t sum = sums[i] + in[i];
            out[i] = static_cast<uint8_t>((sum + half) / window);
            sums[i] = sum - gone[i];
        }
    }
}

// std::lround of a value in [0, 255]: halves away from zero.
uint32_t RoundedByte(double value) {
    const uint32_t whole = static_cast<uint32_t>(value);
    return whole + (value - whole >= 0.5);
}

}  // namespace

PixelArea PixelArea::Of(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    if (x0 >= x1 || y0 >= y1)
        return {};
    constexpr int64_t low = INT32_MIN, high = INT32_MAX;
    return {static_cast<int32_t>(std::clamp(x0, low, high)),
            static_cast<int32_t>(std::clamp(y0, low, high)),
            static_cast<int32_t>(std::clamp(x1, low, high)),
            static_cast<int32_t>(std::clamp(y1, low, high))};
}

PixelArea PixelArea::clipped(int32_t width, int32_t height) const {
    if (empty())
        return {};
    return Of(std::max(x0, 0), std::max(y0, 0), std::min(x1, width), std::min(y1, height));
}

PixelArea PixelArea::moved(int64_t dx, int64_t dy) const {
    if (empty())
        return {};
    return Of(x0 + dx, y0 + dy, x1 + dx, y1 + dy);
}

PixelArea PixelArea::grown(int64_t dx, int64_t dy) const {
    if (empty())
        return {};
    return Of(x0 - dx, y0 - dy, x1 + dx, y1 + dy);
}

PixelArea PixelArea::joined(const PixelArea& other) const {
    if (empty())
        return other;
    if (other.empty())
        return *this;
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1),
            std::max(y1, other.y1)};
}

PixelArea TextRasterizer::ApplyShadow(const DropShadowFilter& filter, std::vector<uint8_t>& layer,
                                      int32_t width, int32_t height, PixelArea inked) {
    inked = inked.clipped(width, height);
    if (inked.empty())
        return inked;
    const double distance =
        ClampOr(filter.distance, -DropShadowFilter::MaxDistance, DropShadowFilter::MaxDistance, 0);
    const double angle = std::isfinite(filter.angle) ? filter.angle * Pi / 180 : 0;
    const int32_t dx = SaturatingInt(std::round(distance * std::cos(angle)));
    const int32_t dy = SaturatingInt(std::round(distance * std::sin(angle)));
    const int32_t quality = std::clamp(filter.quality, 0, DropShadowFilter::MaxQuality);
    const int32_t rx = SaturatingInt(ClampOr(filter.blurX, 0, DropShadowFilter::MaxBlur, 0) / 2);
    const int32_t ry = SaturatingInt(ClampOr(filter.blurY, 0, DropShadowFilter::MaxBlur, 0) / 2);
    const size_t passes = static_cast<size_t>(quality) * ((rx > 0) + (ry > 0));
    // Each pass blurs along rows, then along columns, leaving out a direction without reach.
    const auto rowsAt = [&](size_t step) { return rx > 0 && (ry <= 0 || step % 2 == 0); };
    // The area each pass writes (the first one the moved coverage's). An outer shadow is 0
    // beyond where the moved coverage is, so its area starts there and grows with each pass;
    // an inner one counts only over the text, so its areas shrink back from the first one's by
    // what each later pass reaches.
    std::vector<PixelArea> areas(passes + 1);
    if (!filter.inner) {
        areas[0] = inked.moved(dx, dy).clipped(width, height);
        for (size_t step = 0; step < passes; ++step)
            areas[step + 1] = (rowsAt(step) ? areas[step].grown(rx, 0) : areas[step].grown(0, ry))
                                  .clipped(width, height);
    } else {
        areas[passes] = inked;
        for (size_t step = passes; step > 0; --step)
            areas[step - 1] =
                (rowsAt(step - 1) ? areas[step].grown(rx, 0) : areas[step].grown(0, ry))
                    .clipped(width, height);
    }
    // The working buffers cover the largest area: an outer shadow's last, an inner one's first.
    ShadowBuffer shadow(filter.inner ? areas.front() : areas.back());
    // Source coverage, moved by the offset; outside the layer an outer shadow sees nothing
    // and an inner one sees everything (the text's outside).
    const PixelArea& first = areas.front();
    const uint8_t beyond = filter.inner ? 255 : 0;
    for (int32_t y = first.y0; y < first.y1; ++y) {
        uint8_t* row = shadow.row(y, first.x0);
        const int64_t sy = int64_t{y} - dy;
        // The columns whose source lies inside the layer.
        int64_t lo = first.x1, hi = first.x1;
        if (sy >= 0 && sy < height) {
            lo = std::clamp<int64_t>(dx, first.x0, first.x1);
            hi = std::clamp<int64_t>(int64_t{width} + dx, lo, first.x1);
        }
        std::fill(row, row + (lo - first.x0), beyond);
        for (int64_t x = lo; x < hi; ++x) {
            const uint8_t a =
                layer[(static_cast<size_t>(sy) * width + static_cast<size_t>(x - dx)) * 4 + 3];
            row[x - first.x0] = filter.inner ? static_cast<uint8_t>(255 - a) : a;
        }
        std::fill(row + (hi - first.x0), row + first.width(), beyond);
    }
    if (passes > 0 && !first.empty()) {
        ShadowBuffer other(shadow.area());
        BlurScratch scratch;
        for (size_t step = 0; step < passes; ++step) {
            const bool rows = rowsAt(step);
            BoxPass(shadow, other, areas[step], areas[step + 1], rows ? rx : ry, rows, scratch);
            shadow.swap(other);
        }
    }
    const PixelArea& blurred = areas.back();

    const double strength = ClampOr(filter.strength, 0, DropShadowFilter::MaxStrength, 0);
    const double alpha = ClampOr(filter.alpha, 0, 1, 0);
    const uint32_t cb = filter.color & 0xFF, cg = filter.color >> 8 & 0xFF,
                   cr = filter.color >> 16 & 0xFF;
    // The shadow's alpha before rounding and its premultiplied bytes at each blurred coverage
    // (an inner shadow's alpha depends on the text's too, so it uses only the former).
    double alphas[256];
    uint8_t colors[256][4];
    for (uint32_t v = 0; v < 256; ++v) {
        alphas[v] = std::min(255.0, v * strength) * alpha;
        const uint32_t sa = static_cast<uint32_t>(std::lround(std::clamp(alphas[v], 0.0, 255.0)));
        colors[v][0] = static_cast<uint8_t>(Mul255(cb, sa));
        colors[v][1] = static_cast<uint8_t>(Mul255(cg, sa));
        colors[v][2] = static_cast<uint8_t>(Mul255(cr, sa));
        colors[v][3] = static_cast<uint8_t>(sa);
    }
    // The pixel with the shadow of blurred coverage v, but for an outer shadow under the text
    // (the glow's loop below).
    const auto shade = [&](uint8_t* px, uint32_t v) {
        const uint32_t textAlpha = px[3];
        uint8_t out[4];
        if (filter.inner) {
            const double s = alphas[v] * textAlpha / 255;
            const uint32_t sa = RoundedByte(std::clamp(s, 0.0, 255.0));
            out[0] = static_cast<uint8_t>(Mul255(cb, sa));
            out[1] = static_cast<uint8_t>(Mul255(cg, sa));
            out[2] = static_cast<uint8_t>(Mul255(cr, sa));
            out[3] = static_cast<uint8_t>(sa);
        } else {
            std::copy(colors[v], colors[v] + 4, out);
        }
        if (!filter.inner && filter.knockout) {
            // Only the shadow, cut away where the text covers it.
            for (uint8_t& c : out)
                c = static_cast<uint8_t>(Mul255(c, 255 - textAlpha));
        } else if (filter.inner && !filter.knockout && !filter.hideObject) {
            uint8_t text[4] = {px[0], px[1], px[2], px[3]};
            Over(text, out[0], out[1], out[2], out[3]);
            std::copy(text, text + 4, out);
        }
        std::copy(out, out + 4, px);
    };
    // Where neither the text nor an outer shadow is, every byte is 0 and stays 0; beside the
    // shadow an outer one leaves the text as it is.
    const PixelArea drawn = filter.inner ? inked : inked.joined(blurred);
    const bool besideKeeps = !filter.inner && !filter.knockout && !filter.hideObject;
    for (int32_t y = drawn.y0; y < drawn.y1; ++y) {
        uint8_t* row = layer.data() + static_cast<size_t>(y) * width * 4;
        const bool shadowRow = y >= blurred.y0 && y < blurred.y1;
        const int32_t lo = shadowRow ? blurred.x0 : drawn.x1,
                      hi = shadowRow ? blurred.x1 : drawn.x1;
        if (!besideKeeps) {
            for (int32_t x = drawn.x0; x < lo; ++x)
                shade(row + static_cast<size_t>(x) * 4, 0);
            for (int32_t x = hi; x < drawn.x1; ++x)
                shade(row + static_cast<size_t>(x) * 4, 0);
        }
        if (lo >= hi)
            continue;
        const uint8_t* values = shadow.row(y, lo);
        if (!besideKeeps) {
            for (int32_t x = lo; x < hi; ++x)
                shade(row + static_cast<size_t>(x) * 4, values[x - lo]);
            continue;
        }
        // The shadow under the text: the text over no shadow, or opaque, is the text; over an
        // empty pixel the shadow is the result.
        for (int32_t x = lo; x < hi; ++x) {
            const uint32_t v = values[x - lo];
            uint8_t* px = row + static_cast<size_t>(x) * 4;
            if (v == 0 || px[3] == 255)
                continue;
            if (Word(px) == 0) {
                std::memcpy(px, colors[v], 4);
                continue;
            }
            uint8_t out[4];
            std::memcpy(out, colors[v], 4);
            Over(out, px[0], px[1], px[2], px[3]);
            std::memcpy(px, out, 4);
        }
    }
    return drawn;
}

void TextRasterizer::Draw(const TextLayout& layout, double scale,
                          const std::vector<DropShadowFilter>& filters, uint8_t* bgra,
                          int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || !(scale > 0) || !std::isfinite(scale))
        return;
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<uint8_t> layer(count * 4, 0);
    // Every byte of the layer outside it is 0.
    PixelArea inked;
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
        inked = inked.joined(
            PixelArea::Of(left, top, left + cov.width, top + cov.height).clipped(width, height));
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
        inked = inked.joined(FillRect(rect, scale, layer.data(), width, height));
    for (const DropShadowFilter& filter : filters)
        inked = ApplyShadow(filter, layer, width, height, inked);
    for (int32_t y = inked.y0; y < inked.y1; ++y)
        for (int32_t x = inked.x0; x < inked.x1; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            const uint8_t* s = layer.data() + i * 4;
            if (Word(s) == 0)
                continue;
            if (s[3] == 255 || Word(bgra + i * 4) == 0)
                std::memcpy(bgra + i * 4, s, 4);  // what Over gives there
            else
                Over(bgra + i * 4, s[0], s[1], s[2], s[3]);
        }
}

}  // namespace kestrel::platform
