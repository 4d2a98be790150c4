#include "image/BitmapDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "error/KestrelError.h"

namespace kestrel {

namespace {

// x / 255 rounded, for x up to 255 × 255.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t premultiply(uint32_t c, uint32_t a) {
    return div255(c * a);
}

size_t byteCount(const Bitmap& b) {
    return static_cast<size_t>(b.width) * static_cast<size_t>(b.height) * 4;
}

// The source pixel as four packed bytes, 0 (transparent) outside the picture.
inline uint32_t fetch(const Bitmap& s, int64_t x, int64_t y) {
    if (x < 0 || y < 0 || x >= s.width || y >= s.height) {
        return 0;
    }
    const uint8_t* p = s.pixels.data() + (static_cast<size_t>(y) * s.width + x) * 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline uint32_t channel(uint32_t packed, int i) {
    return (packed >> (8 * i)) & 0xFF;
}

inline int64_t clampTo(int64_t v, int32_t size) {
    return v < 0 ? 0 : (v >= size ? size - 1 : v);
}

// The length of [from, from + 1] inside [low, high].
inline double overlap(double from, double low, double high) {
    return std::max(0.0, std::min(from + 1, high) - std::max(from, low));
}

// Source-over of one filtered, premultiplied value scaled by coverage (0..256).
inline void blend(uint8_t* out, const uint32_t (&v)[4], uint32_t coverage) {
    uint32_t c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = (v[i] * coverage + 128) >> 8;
    const uint32_t keep = 255 - c[3];
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(std::min<uint32_t>(255, c[i] + div255(out[i] * keep)));
}

// The blue and red, and the green and alpha, bytes of a pixel, each in a 32-bit lane of a
// 64-bit word: the filter's sums of products fit a lane, so two channels are filtered per
// multiply.
inline uint64_t lanesBR(const uint8_t* p) {
    return p[0] | (static_cast<uint64_t>(p[2]) << 32);
}
inline uint64_t lanesGA(const uint8_t* p) {
    return p[1] | (static_cast<uint64_t>(p[3]) << 32);
}

// Where one target column reads the source: the byte offsets of its two columns, the weight of
// the second (0..256) and the share of the column inside the drawn rectangle.
struct ColumnStep {
    size_t left = 0;
    size_t right = 0;
    uint32_t weight = 0;
    double cover = 0;
};

// Scale and move only: the source's edge pixels are repeated under the filter, and each target
// pixel takes the share of its area that the drawn rectangle covers, so an enlarged picture
// keeps its colour up to its edges and a band edge falls within one pixel. The columns' steps
// are worked out once for the draw; a fully covered pixel under an opaque result is stored.
void drawAxisAligned(Bitmap& target, const Bitmap& source, const Matrix2D& matrix,
                     const Matrix2D& inverse, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const double left = std::min(matrix.tx, matrix.tx + matrix.a * source.width);
    const double right = std::max(matrix.tx, matrix.tx + matrix.a * source.width);
    const double top = std::min(matrix.ty, matrix.ty + matrix.d * source.height);
    const double bottom = std::max(matrix.ty, matrix.ty + matrix.d * source.height);
    constexpr double One = 65536.0;
    if (x1 <= x0 || y1 <= y0)
        return;
    std::vector<ColumnStep> columns;
    // The covered columns; none leaves the range empty.
    int32_t first = x1, last = x1;
    columns.reserve(static_cast<size_t>(std::max(0, x1 - x0)));
    for (int32_t x = x0; x < x1; ++x) {
        ColumnStep step;
        step.cover = overlap(x, left, right);
        const int64_t sx = std::llround((inverse.a * (x + 0.5) + inverse.tx - 0.5) * One);
        const int64_t ix = sx >> 16;
        step.weight = static_cast<uint32_t>(((sx & 0xFFFF) + 128) >> 8);
        step.left = static_cast<size_t>(clampTo(ix, source.width)) * 4;
        step.right = static_cast<size_t>(clampTo(ix + 1, source.width)) * 4;
        if (step.cover > 0) {
            first = std::min(first, x);
            last = std::max(last, x + 1);
        }
        columns.push_back(step);
    }
    const size_t sourceRow = static_cast<size_t>(source.width) * 4;
    for (int32_t y = y0; y < y1; ++y) {
        const double coverY = overlap(y, top, bottom);
        if (coverY <= 0)
            continue;
        const bool rowCovered = coverY >= 1;
        const int64_t sy = std::llround((inverse.d * (y + 0.5) + inverse.ty - 0.5) * One);
        const int64_t iy = sy >> 16;
        const auto wy = static_cast<uint32_t>(((sy & 0xFFFF) + 128) >> 8);
        const uint8_t* row0 =
            source.pixels.data() + static_cast<size_t>(clampTo(iy, source.height)) * sourceRow;
        const uint8_t* row1 =
            source.pixels.data() + static_cast<size_t>(clampTo(iy + 1, source.height)) * sourceRow;
        uint8_t* out = target.pixels.data() + (static_cast<size_t>(y) * target.width + first) * 4;
        const ColumnStep* step = columns.data() + (first - x0);
        for (int32_t x = first; x < last; ++x, out += 4, ++step) {
            // Inside [first, last) every column is covered in part at least.
            const uint8_t *p00 = row0 + step->left, *p10 = row0 + step->right;
            const uint8_t *p01 = row1 + step->left, *p11 = row1 + step->right;
            const uint64_t wx = step->weight, vx = 256 - wx;
            const uint64_t upperBR = lanesBR(p00) * vx + lanesBR(p10) * wx;
            const uint64_t lowerBR = lanesBR(p01) * vx + lanesBR(p11) * wx;
            const uint64_t upperGA = lanesGA(p00) * vx + lanesGA(p10) * wx;
            const uint64_t lowerGA = lanesGA(p01) * vx + lanesGA(p11) * wx;
            constexpr uint64_t Half = (uint64_t{32768} << 32) | 32768;
            const uint64_t br = (upperBR * (256 - wy) + lowerBR * wy + Half) >> 16;
            const uint64_t ga = (upperGA * (256 - wy) + lowerGA * wy + Half) >> 16;
            // Each lane's whole part is at most 255; the low lane's bits above it hold the high
            // lane's fraction.
            const auto alpha = static_cast<uint32_t>(ga >> 32);
            if (alpha == 255 && rowCovered && step->cover >= 1) {
                const uint32_t pixel = static_cast<uint32_t>(br & 0xFF) |
                                       static_cast<uint32_t>((ga & 0xFF) << 8) |
                                       static_cast<uint32_t>((br >> 16) & 0xFF0000) | 0xFF000000u;
                std::memcpy(out, &pixel, 4);
                continue;
            }
            const uint32_t v[4] = {static_cast<uint32_t>(br & 0xFF),
                                   static_cast<uint32_t>(ga & 0xFF),
                                   static_cast<uint32_t>((br >> 32) & 0xFF), alpha};
            const double cover = step->cover * coverY;
            blend(out, v, cover >= 1 ? 256u : static_cast<uint32_t>(std::lround(cover * 256)));
        }
    }
}

// Eight 16-bit lanes: two channel bytes each, or channel sums (SIMD where the target has it).
// The halving reads its bytes in the little-endian order of the platforms built for.
using Sums8 = uint16_t __attribute__((vector_size(16)));

// One target pixel of a halving: the rounded mean of its block's four pixels, source over.
inline void halveOne(uint8_t* out, const uint8_t* top, const uint8_t* bottom) {
    uint32_t v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = (top[i] + top[i + 4] + bottom[i] + bottom[i + 4] + 2u) >> 2;
    if (v[3] == 255) {
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<uint8_t>(v[i]);
    } else {
        blend(out, v, 256);
    }
}

// Scale ½ without a move: each target pixel the rounded mean of its 2 x 2 block, which is what
// the filter gives there (both weights ½, fully covered); two target pixels at a time.
void drawHalved(Bitmap& target, const Bitmap& source, int32_t width, int32_t height) {
    const size_t sourceRow = static_cast<size_t>(source.width) * 4;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row0 = source.pixels.data() + static_cast<size_t>(2 * y) * sourceRow;
        const uint8_t* row1 = row0 + sourceRow;
        uint8_t* out = target.pixels.data() + static_cast<size_t>(y) * target.width * 4;
        int32_t x = 0;
        for (; x + 1 < width; x += 2, out += 8, row0 += 16, row1 += 16) {
            Sums8 top, bottom;
            std::memcpy(&top, row0, 16);
            std::memcpy(&bottom, row1, 16);
            // Blue and red (the even bytes), green and alpha (the odd ones) of four source
            // pixels, both rows summed; then each pixel's sums added to its neighbour's.
            Sums8 even = (top & 0xFF) + (bottom & 0xFF);
            Sums8 odd = (top >> 8) + (bottom >> 8);
            even += __builtin_shufflevector(even, even, 2, 3, 0, 1, 6, 7, 4, 5);
            odd += __builtin_shufflevector(odd, odd, 2, 3, 0, 1, 6, 7, 4, 5);
            even = (even + 2) >> 2;
            odd = (odd + 2) >> 2;
            // Lanes 0 and 1 hold the first target pixel's bytes, lanes 4 and 5 the second's.
            const Sums8 pixels = even | (odd << 8);
            if (odd[1] == 255 && odd[5] == 255) {
                const auto* bytes = reinterpret_cast<const uint8_t*>(&pixels);
                std::memcpy(out, bytes, 4);
                std::memcpy(out + 4, bytes + 8, 4);
            } else {
                halveOne(out, row0, row1);
                halveOne(out + 4, row0 + 8, row1 + 8);
            }
        }
        if (x < width)
            halveOne(out, row0, row1);
    }
}

}  // namespace

Bitmap makeFilledBitmap(int32_t width, int32_t height, uint32_t argb) {
    if (width < 0 || height < 0) {
        throw KestrelError("invalid_bitmap_size", "Invalid bitmap size $(width) x $(height)")
            .withParam("width", Value(static_cast<double>(width)))
            .withParam("height", Value(static_cast<double>(height)));
    }
    const uint32_t a = argb >> 24;
    const uint8_t pixel[4] = {static_cast<uint8_t>(premultiply(argb & 0xFF, a)),
                              static_cast<uint8_t>(premultiply((argb >> 8) & 0xFF, a)),
                              static_cast<uint8_t>(premultiply((argb >> 16) & 0xFF, a)),
                              static_cast<uint8_t>(a)};
    Bitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    const size_t bytes = byteCount(bitmap);
    if (pixel[0] == pixel[3] && pixel[1] == pixel[3] && pixel[2] == pixel[3]) {
        // White, transparent: one byte throughout.
        bitmap.pixels.assign(bytes, pixel[3]);
        return bitmap;
    }
    bitmap.pixels.resize(bytes);
    uint8_t* out = bitmap.pixels.data();
    // The first pixel, then what is filled copied after itself.
    size_t filled = std::min<size_t>(4, bytes);
    std::memcpy(out, pixel, filled);
    while (filled < bytes) {
        const size_t step = std::min(filled, bytes - filled);
        std::memcpy(out + filled, out, step);
        filled += step;
    }
    return bitmap;
}

void drawBitmap(Bitmap& target, const Bitmap& source, const Matrix2D& matrix) {
    if (source.width == 0 || source.height == 0 || target.width == 0 || target.height == 0) {
        return;
    }
    const double det = matrix.determinant();
    if (det == 0 || !std::isfinite(det)) {
        return;
    }
    Matrix2D inverse;
    matrix.invert(inverse);

    // The target pixels the source can reach: its corners' box, one pixel wider for the
    // filter's reach, within the target.
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const double corners[4][2] = {{0, 0},
                                  {double(source.width), 0},
                                  {0, double(source.height)},
                                  {double(source.width), double(source.height)}};
    for (const auto& corner : corners) {
        Point2D p;
        matrix.transformPoint(corner[0], corner[1], p);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const int32_t x0 = static_cast<int32_t>(std::max(0.0, std::floor(minX) - 1));
    const int32_t y0 = static_cast<int32_t>(std::max(0.0, std::floor(minY) - 1));
    const int32_t x1 = static_cast<int32_t>(std::min(double(target.width), std::ceil(maxX) + 1));
    const int32_t y1 = static_cast<int32_t>(std::min(double(target.height), std::ceil(maxY) + 1));

    if (matrix.b == 0 && matrix.c == 0) {
        if (matrix.a == 0.5 && matrix.d == 0.5 && matrix.tx == 0 && matrix.ty == 0) {
            // The whole 2 x 2 blocks, then what lies past them (an odd source's last column
            // and row, half covered) as any scale draws it.
            const int32_t w = std::min(target.width, source.width / 2);
            const int32_t h = std::min(target.height, source.height / 2);
            drawHalved(target, source, w, h);
            if (x1 > w)
                drawAxisAligned(target, source, matrix, inverse, w, y0, x1, h);
            if (y1 > h)
                drawAxisAligned(target, source, matrix, inverse, x0, h, x1, y1);
            return;
        }
        drawAxisAligned(target, source, matrix, inverse, x0, y0, x1, y1);
        return;
    }

    constexpr double One = 65536.0;
    const auto stepX = static_cast<int64_t>(std::llround(inverse.a * One));
    const auto stepY = static_cast<int64_t>(std::llround(inverse.c * One));
    for (int32_t y = y0; y < y1; ++y) {
        // The source point under the row's first pixel centre, less half a pixel, so that the
        // integer part names the top-left of the four pixels blended.
        const double cx = x0 + 0.5, cy = y + 0.5;
        int64_t sx = std::llround((inverse.a * cx + inverse.b * cy + inverse.tx - 0.5) * One);
        int64_t sy = std::llround((inverse.c * cx + inverse.d * cy + inverse.ty - 0.5) * One);
        uint8_t* out = target.pixels.data() + (static_cast<size_t>(y) * target.width + x0) * 4;
        for (int32_t x = x0; x < x1; ++x, sx += stepX, sy += stepY, out += 4) {
            const int64_t ix = sx >> 16, iy = sy >> 16;
            if (ix < -1 || iy < -1 || ix >= source.width || iy >= source.height) {
                continue;
            }
            const auto wx = static_cast<uint32_t>(((sx & 0xFFFF) + 128) >> 8);  // 0..256
            const auto wy = static_cast<uint32_t>(((sy & 0xFFFF) + 128) >> 8);
            const uint32_t p00 = fetch(source, ix, iy), p10 = fetch(source, ix + 1, iy);
            const uint32_t p01 = fetch(source, ix, iy + 1), p11 = fetch(source, ix + 1, iy + 1);
            if ((p00 | p10 | p01 | p11) == 0) {
                continue;
            }
            uint32_t v[4];
            for (int i = 0; i < 4; ++i) {
                const uint32_t top = channel(p00, i) * (256 - wx) + channel(p10, i) * wx;
                const uint32_t bottom = channel(p01, i) * (256 - wx) + channel(p11, i) * wx;
                v[i] = (top * (256 - wy) + bottom * wy + 32768) >> 16;
            }
            blend(out, v, 256);
        }
    }
}

void replaceChannel(Bitmap& target, BitmapChannel channel, const Bitmap& source,
                    BitmapChannel sourceChannel) {
    if (target.width != source.width || target.height != source.height) {
        throw KestrelError("bitmap_size_mismatch",
                           "A channel of a $(source) picture cannot replace one of a $(target)")
            .withParam("source",
                       Value(std::to_string(source.width) + " x " + std::to_string(source.height)))
            .withParam("target",
                       Value(std::to_string(target.width) + " x " + std::to_string(target.height)));
    }
    const auto to = static_cast<size_t>(channel);
    const auto from = static_cast<size_t>(sourceChannel);
    const size_t bytes = byteCount(target);
    uint8_t* t = target.pixels.data();
    const uint8_t* s = source.pixels.data();
    if (channel == BitmapChannel::Alpha) {
        for (size_t i = 0; i < bytes; i += 4) {
            const uint32_t oldAlpha = t[i + 3], newAlpha = s[i + from];
            if (oldAlpha != newAlpha) {
                for (size_t c = 0; c < 3; ++c) {
                    t[i + c] = oldAlpha == 0
                                   ? 0
                                   : static_cast<uint8_t>(std::min<uint32_t>(
                                         255, (t[i + c] * newAlpha + oldAlpha / 2) / oldAlpha));
                }
                t[i + 3] = static_cast<uint8_t>(newAlpha);
            }
        }
        return;
    }
    for (size_t i = 0; i < bytes; i += 4) {
        t[i + to] = static_cast<uint8_t>(premultiply(s[i + from], t[i + 3]));
    }
}

BitmapPixel pixelAt(const Bitmap& bitmap, int32_t x, int32_t y) {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) {
        throw KestrelError("pixel_out_of_bounds",
                           "Pixel $(x), $(y) is outside a $(width) x $(height) picture")
            .withParam("x", Value(static_cast<double>(x)))
            .withParam("y", Value(static_cast<double>(y)))
            .withParam("width", Value(static_cast<double>(bitmap.width)))
            .withParam("height", Value(static_cast<double>(bitmap.height)));
    }
    const uint8_t* p = bitmap.pixels.data() + (static_cast<size_t>(y) * bitmap.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace kestrel
