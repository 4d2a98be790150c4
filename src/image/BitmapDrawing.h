#pragma once
// Software drawing into premultiplied BGRA bitmaps: a filled picture, a picture drawn over
// another through an affine matrix, a channel replaced from another picture, a pixel read.
//
// The draw filters bilinearly: each target pixel's centre is mapped back into the source and
// the four nearest source pixels are blended by the distances to their centres. For a scale
// and move (the avatars' draws) the source's edge pixels repeat under the filter and each
// target pixel is weighted by the share of its area the drawn rectangle covers; with a
// rotation or skew the points outside the source count as transparent instead, which softens
// the edges by up to half a source pixel. Either way the edges are anti-aliased. Weights
// are 8-bit fixed point, so an identity or whole-pixel move copies exactly and a draw at
// scale ½ averages each 2 × 2 block (rounded). Bilinear is sharp enough down to scale ½;
// callers shrinking further halve first.

#include <cstdint>

#include "math/Matrix2D.h"
#include "render/Bitmap.h"

namespace kestrel {

// The bytes of a pixel, in the bitmap's order.
enum class BitmapChannel : uint8_t { Blue = 0, Green = 1, Red = 2, Alpha = 3 };

struct BitmapPixel {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 0;
    bool operator==(const BitmapPixel&) const = default;
};

// A width × height picture with every pixel the colour given as straight 0xAARRGGBB.
// Raises "invalid_bitmap_size" for a negative side.
Bitmap makeFilledBitmap(int32_t width, int32_t height, uint32_t argb);

// Draws the source over the target (source-over, premultiplied), each source point p landing
// at matrix × p. A matrix without an inverse draws nothing: it has no area.
void drawBitmap(Bitmap& target, const Bitmap& source, const Matrix2D& matrix);

// Sets one channel of every target pixel to the source's byte of sourceChannel at the same
// place; the pictures must be of one size ("bitmap_size_mismatch" otherwise). The target stays
// premultiplied: a new alpha scales the colour with it, a new colour byte is multiplied by the
// pixel's alpha. The source byte is read as stored, which is the straight value for the opaque
// pictures (masks) this is meant for.
void replaceChannel(Bitmap& target, BitmapChannel channel, const Bitmap& source,
                    BitmapChannel sourceChannel);

// The pixel at column x, row y; raises "pixel_out_of_bounds" outside the picture.
BitmapPixel pixelAt(const Bitmap& bitmap, int32_t x, int32_t y);

}  // namespace kestrel
