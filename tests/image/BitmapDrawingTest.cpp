// Software drawing: exact copies and moves, the 2 × 2 average of a halving, source-over on a
// filled picture with anti-aliased edges, and the premultiplied channel replacement.
#include <gtest/gtest.h>

#include "error/KestrelError.h"
#include "image/BitmapDrawing.h"

namespace kestrel {
namespace {

// A picture whose pixel (x, y) is opaque with blue x, green y and red x + 10 y.
Bitmap ramp(int32_t width, int32_t height) {
    Bitmap b = makeFilledBitmap(width, height, 0xFF000000);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = b.pixels.data() + (y * width + x) * 4;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x + 10 * y);
        }
    }
    return b;
}

TEST(BitmapDrawingTest, FillPremultipliesTheStraightColour) {
    const Bitmap b = makeFilledBitmap(3, 2, 0x80FF4020);
    ASSERT_EQ(b.pixels.size(), 24u);
    EXPECT_EQ(pixelAt(b, 2, 1), (BitmapPixel{16, 32, 128, 128}));
    EXPECT_TRUE(makeFilledBitmap(0, 5, 0xFFFFFFFF).pixels.empty());
}

TEST(BitmapDrawingTest, IdentityAndWholePixelMovesCopyExactly) {
    const Bitmap source = ramp(5, 4);
    Bitmap copy = makeFilledBitmap(5, 4, 0xFFFFFFFF);
    drawBitmap(copy, source, Matrix2D());
    EXPECT_EQ(copy.pixels, source.pixels);

    Bitmap moved = makeFilledBitmap(8, 8, 0x00000000);
    drawBitmap(moved, source, Matrix2D(1, 0, 2, 0, 1, 3));
    EXPECT_EQ(pixelAt(moved, 2, 3), pixelAt(source, 0, 0));
    EXPECT_EQ(pixelAt(moved, 6, 6), pixelAt(source, 4, 3));
    EXPECT_EQ(pixelAt(moved, 1, 3), BitmapPixel{});
    EXPECT_EQ(pixelAt(moved, 7, 7), BitmapPixel{});
}

TEST(BitmapDrawingTest, HalfScaleAveragesEachTwoByTwoBlockRounded) {
    const Bitmap source = ramp(4, 4);
    Bitmap half = makeFilledBitmap(2, 2, 0xFFFFFFFF);
    drawBitmap(half, source, Matrix2D::Scale(0.5, 0.5));
    // Block at (2, 2): blues 2 3 2 3 → 2.5 → 3, greens 2 2 3 3 → 3, reds 22 23 32 33 → 27.5 → 28.
    EXPECT_EQ(pixelAt(half, 1, 1), (BitmapPixel{3, 3, 28, 255}));
    EXPECT_EQ(pixelAt(half, 0, 0), (BitmapPixel{1, 1, 6, 255}));
}

TEST(BitmapDrawingTest, SourceOverBlendsTranslucentPixelsAndSoftensHalfCoveredEdges) {
    Bitmap target = makeFilledBitmap(4, 1, 0xFFFFFFFF);
    const Bitmap red = makeFilledBitmap(1, 1, 0x80FF0000);
    drawBitmap(target, red, Matrix2D());
    // Premultiplied red 128 at alpha 128 over white: 128 + 255 × 127 / 255 for red, 127 else.
    EXPECT_EQ(pixelAt(target, 0, 0), (BitmapPixel{127, 127, 255, 255}));
    EXPECT_EQ(pixelAt(target, 1, 0), (BitmapPixel{255, 255, 255, 255}));

    // An opaque black square moved by half a pixel covers its edge pixels half.
    Bitmap edges = makeFilledBitmap(4, 4, 0xFFFFFFFF);
    drawBitmap(edges, makeFilledBitmap(2, 2, 0xFF000000), Matrix2D(1, 0, 0.5, 0, 1, 1));
    EXPECT_EQ(pixelAt(edges, 0, 1), (BitmapPixel{127, 127, 127, 255}));
    EXPECT_EQ(pixelAt(edges, 1, 1), (BitmapPixel{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(edges, 2, 2), (BitmapPixel{127, 127, 127, 255}));
    EXPECT_EQ(pixelAt(edges, 3, 1), (BitmapPixel{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(edges, 1, 0), (BitmapPixel{255, 255, 255, 255}));
}

TEST(BitmapDrawingTest, AMatrixWithoutAreaDrawsNothing) {
    Bitmap target = makeFilledBitmap(3, 3, 0xFFFFFFFF);
    const Bitmap before = target;
    drawBitmap(target, ramp(3, 3), Matrix2D(0, 0, 1, 0, 0, 1));
    EXPECT_EQ(target.pixels, before.pixels);
}

// A draw whose reach lies wholly past the target's right or bottom edge touches nothing, at
// scale ½ (whole blocks, then the rest) as at any other.
TEST(BitmapDrawingTest, ADrawPastTheTargetTouchesNothing) {
    for (const Matrix2D& matrix : {Matrix2D(0.5, 0, 8.7, 0, 0.5, 0), Matrix2D(0.5, 0, 0, 0, 0.5, 9),
                                   Matrix2D(2, 0, 7, 0, 2, 7)}) {
        Bitmap target = makeFilledBitmap(6, 6, 0xFFFFFFFF);
        const Bitmap before = target;
        drawBitmap(target, ramp(4, 4), matrix);
        EXPECT_EQ(target.pixels, before.pixels) << matrix.tx << "," << matrix.ty;
    }
}

TEST(BitmapDrawingTest, ReplacedAlphaScalesThePremultipliedColour) {
    Bitmap target = makeFilledBitmap(3, 1, 0xFFC86432);
    Bitmap mask = makeFilledBitmap(3, 1, 0xFF000000);
    mask.pixels[2] = 255;
    mask.pixels[6] = 128;
    mask.pixels[10] = 0;
    replaceChannel(target, BitmapChannel::Alpha, mask, BitmapChannel::Red);
    EXPECT_EQ(pixelAt(target, 0, 0), (BitmapPixel{50, 100, 200, 255}));
    EXPECT_EQ(pixelAt(target, 1, 0), (BitmapPixel{25, 50, 100, 128}));
    EXPECT_EQ(pixelAt(target, 2, 0), (BitmapPixel{0, 0, 0, 0}));

    // A colour byte is taken at the pixel's alpha.
    replaceChannel(target, BitmapChannel::Green, mask, BitmapChannel::Red);
    EXPECT_EQ(pixelAt(target, 1, 0), (BitmapPixel{25, 64, 100, 128}));
}

TEST(BitmapDrawingTest, RefusalsNameWhatIsWrong) {
    Bitmap target = makeFilledBitmap(2, 2, 0xFFFFFFFF);
    const Bitmap other = makeFilledBitmap(2, 3, 0xFFFFFFFF);
    const auto message = [](auto call) {
        try {
            call();
        } catch (const KestrelError& e) {
            return e.toString();
        }
        return std::string("no error");
    };
    EXPECT_EQ(
        message([&] { replaceChannel(target, BitmapChannel::Alpha, other, BitmapChannel::Red); }),
        "bitmap_size_mismatch: A channel of a 2 x 3 picture cannot replace one of a 2 x 2");
    EXPECT_EQ(message([&] { pixelAt(target, 2, 0); }),
              "pixel_out_of_bounds: Pixel 2, 0 is outside a 2 x 2 picture");
    EXPECT_EQ(message([&] { makeFilledBitmap(-1, 2, 0); }),
              "invalid_bitmap_size: Invalid bitmap size -1 x 2");
}

}  // namespace
}  // namespace kestrel
