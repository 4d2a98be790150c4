// Slicing avatar pictures against tests/tools/avatar_golden.py: the circular masks to the byte,
// the halving and fit of large, small and elongated pictures, and the cut picture's bands,
// disc and rim.
#include <gtest/gtest.h>

#include "crypto/SHA1.h"
#include "error/KestrelError.h"
#include "image/BitmapDrawing.h"
#include "match3/model/user/avatar/AvatarSlicer.h"

namespace match3 {
namespace {

using kestrel::Bitmap;
using kestrel::BitmapPixel;
using kestrel::pixelAt;

// Pixels are four bytes in the order blue, green, red, alpha, so red sits at offset 2 of each
// group. The result has one value per pixel in row order: pixel (x, y) is at y * width + x.
std::vector<uint8_t> reds(const Bitmap& b) {
    std::vector<uint8_t> out;
    for (size_t i = 2; i < b.pixels.size(); i += 4) {
        out.push_back(b.pixels[i]);
    }
    return out;
}

// The hash pins the whole mask, but says little when it differs; the counts and the second row
// show where the circle moved. The three counts add up to the square, for example 3001 + 124 + 971
// = 4096 = 64 * 64.
TEST(AvatarSlicerTest, MasksMatchTheGoldenBytes) {
    struct Case {
        int32_t side;
        const char* sha1;
        int opaque, soft, clear;
        std::vector<std::pair<int, int>> softInRow1;
    };
    const Case cases[] = {
        {64,
         "09b82a693a35ab9c6c888e357f59b5d42e12fce2",
         3001,
         124,
         971,
         {{27, 51},
          {28, 124},
          {29, 181},
          {30, 222},
          {31, 246},
          {33, 246},
          {34, 222},
          {35, 181},
          {36, 124},
          {37, 51}}},
        {256,
         "1c9131464585ff73624eb8e79d3152f181cbe1b4",
         50617,
         484,
         14435,
         {{117, 12},  {118, 54},  {119, 92},  {120, 126}, {121, 156}, {122, 182},
          {123, 204}, {124, 222}, {125, 236}, {126, 246}, {127, 252}, {129, 252},
          {130, 246}, {131, 236}, {132, 222}, {133, 204}, {134, 182}, {135, 156},
          {136, 126}, {137, 92},  {138, 54},  {139, 12}}},
    };
    AvatarSlicer slicer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        // Held by reference on purpose: the last check of the loop compares this address with that
        // of a second call.
        const Bitmap& mask = slicer.mask(c.side);
        ASSERT_EQ(mask.width, c.side);
        const std::vector<uint8_t> values = reds(mask);
        EXPECT_EQ(kestrel::SHA1::hexDigest(values), c.sha1);
        int opaque = 0, clear = 0;
        for (uint8_t v : values) {
            // A comparison adds 1 or 0, so these two lines count the fully set and the fully empty
            // pixels; the soft ones are what remains.
            opaque += v == 255;
            clear += v == 0;
        }
        EXPECT_EQ(opaque, c.opaque);
        EXPECT_EQ(clear, c.clear);
        EXPECT_EQ(static_cast<int>(values.size()) - opaque - clear, c.soft);
        std::vector<std::pair<int, int>> soft;
        for (int x = 0; x < c.side; ++x) {
            // Row 1 starts at index side. The soft values mirror around the middle column: at side
            // 64, columns 27 and 37 both hold 51, and column 32 is absent from the list because
            // its value is not between 1 and 254.
            const int v = values[c.side + x];
            if (v > 0 && v < 255) {
                soft.emplace_back(x, v);
            }
        }
        EXPECT_EQ(soft, c.softInRow1);
        // Black and opaque: only the red channel carries the circle.
        EXPECT_EQ(pixelAt(mask, c.side / 2, c.side / 2), (BitmapPixel{0, 0, 255, 255}));
        // The left edge is outside the circle: red drops to 0 but alpha stays 255, so alpha cannot
        // be used to read the mask.
        EXPECT_EQ(pixelAt(mask, 0, c.side / 2), (BitmapPixel{0, 0, 0, 255}));
        // Made once per side.
        EXPECT_EQ(&slicer.mask(c.side), &mask);
    }
}

// The cases agree with halving for as long as both dimensions are at least twice the side. 1000 x
// 800 at 256 is halved once to 500 x 400, then scaled by 256 / 500 = 0.512 to 256 x 204.8, which
// leaves (256 - 204.8) / 2 = 25.6 above. 511 x 2000 is not halved at all, since 511 is below 512.
TEST(AvatarSlicerTest, LargePicturesAreHalvedThenFittedCentred) {
    struct Case {
        int32_t width, height, side;
        int32_t halvings, halvedWidth, halvedHeight;
        double scale, x, y;
    };
    const Case cases[] = {
        {1000, 800, 256, 1, 500, 400, 0.512, 0.0, 25.6},
        {40, 40, 256, 0, 40, 40, 6.4, 0.0, 0.0},
        {1024, 1024, 256, 2, 256, 256, 1.0, 0.0, 0.0},
        {511, 2000, 256, 0, 511, 2000, 0.128, 95.296, 0.0},
        {300, 100, 64, 0, 300, 100, 64.0 / 300, 0.0, 21.333333333333332},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.side);
        const AvatarSlicer::Fit fit = AvatarSlicer::fitOf(c.width, c.height, c.side);
        EXPECT_EQ(fit.halvings, c.halvings);
        EXPECT_EQ(fit.width, c.halvedWidth);
        EXPECT_EQ(fit.height, c.halvedHeight);
        EXPECT_DOUBLE_EQ(fit.scale, c.scale);
        // The offsets come from a subtraction after the scaling, so they get an absolute tolerance
        // instead of the few units in the last place that EXPECT_DOUBLE_EQ allows.
        EXPECT_NEAR(fit.x, c.x, 1e-9);
        EXPECT_NEAR(fit.y, c.y, 1e-9);
    }
}

TEST(AvatarSlicerTest, TheCutPictureHasWhiteBandsAndAnOpaqueDiscWithASoftRim) {
    // 1000 × 800 opaque blue for the normal size: bands of 25.6 white rows above and below.
    AvatarSlicer slicer;
    // The second argument is the radius, so 128 gives a picture of 256 x 256.
    const Bitmap cut = slicer.slice(kestrel::makeFilledBitmap(1000, 800, 0xFF0000FF), 128);
    ASSERT_EQ(cut.width, 256);
    ASSERT_EQ(cut.height, 256);
    EXPECT_EQ(pixelAt(cut, 128, 128), (BitmapPixel{255, 0, 0, 255}));
    // The picture covers 25.6 to 230.4 vertically. Rows 24 and 231 are therefore wholly white,
    // rows 26 and 229 wholly blue, and row 25 is mixed.
    EXPECT_EQ(pixelAt(cut, 128, 24), (BitmapPixel{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(cut, 128, 231), (BitmapPixel{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(cut, 128, 26), (BitmapPixel{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(cut, 128, 229), (BitmapPixel{255, 0, 0, 255}));
    // The rows cut by the band's edge blend white and blue.
    const BitmapPixel edge = pixelAt(cut, 128, 25);
    // White and blue both have a full blue channel, so the mix can be seen in red but not in blue.
    EXPECT_GT(edge.red, 0);
    EXPECT_LT(edge.red, 255);
    EXPECT_EQ(edge.blue, 255);
    // Outside the circle nothing shows; on its rim the colour falls with the alpha.
    EXPECT_EQ(pixelAt(cut, 0, 0), BitmapPixel{});
    EXPECT_EQ(pixelAt(cut, 0, 128), BitmapPixel{});
    // The side 256 mask has the value 54 at column 118 of row 1. That row lies in the white band,
    // and premultiplied white at alpha 54 is 54 in each colour channel.
    const BitmapPixel rim = pixelAt(cut, 118, 1);
    EXPECT_EQ(rim.alpha, 54);
    EXPECT_EQ(rim.blue, 54);

    // 40 × 40 scaled up 6.4 times fills the whole square: the disc is blue to its rim.
    const Bitmap small = slicer.slice(kestrel::makeFilledBitmap(40, 40, 0xFF00FF00), 128);
    EXPECT_EQ(pixelAt(small, 128, 2), (BitmapPixel{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(small, 2, 128), (BitmapPixel{0, 255, 0, 255}));
}

TEST(AvatarSlicerTest, APictureWithoutPixelsIsRefused) {
    AvatarSlicer slicer;
    Bitmap empty;
    // One zero dimension is enough for a refusal, and the odd height of 7 proves that the message
    // quotes the real dimensions.
    empty.width = 0;
    empty.height = 7;
    try {
        slicer.slice(empty, 32);
        // Reached when slice returns normally; without it a missing refusal would let the test
        // pass.
        FAIL() << "no error";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.toString(), "invalid_avatar_picture: An avatar picture of 0 x 7 has no pixels");
    }
}

}  // namespace
}  // namespace match3
