/*
 * Checks the golden-image helpers themselves, without a GPU: small bitmaps are built in memory and
 * handed to CompareImages, WithinTolerance, the PNG functions and MatchesGolden. The first tests
 * cover the tolerance arithmetic and the choice of the worst pixel, the next one the PNG round
 * trip. The last two call MatchesGolden on real images under "computed/" and take the path of the
 * written frame out of the failure message. They remove those frames again, so a run that passes
 * leaves nothing behind.
 */
#include "display/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempFolder.h"

namespace kestrel::testsupport {
namespace {

// Alpha is 255 throughout, so the premultiplied and the straight form of each pixel are the same.
Bitmap Flat(int width, int height, uint8_t grey) {
    Bitmap image{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        image.pixels.insert(image.pixels.end(), {grey, grey, grey, 255});
    return image;
}

TEST(GoldenImage, ChannelsWithinTwoAndAThousandthOfThePixelsWithinEight) {
    // 10,000 pixels: 10 may be off by more than 2.
    const Bitmap golden = Flat(100, 100, 100);
    struct Case {
        int pixels;
        int off;
        bool match;
    };
    // Of 10,000 pixels 0.1 % is 10: ten pixels off by 8 still pass, while eleven fail although
    // they are off by just 3. One pixel off by 9 fails whatever the count. The negative offsets
    // show that a darker frame is judged like a brighter one.
    for (const Case& c : {Case{10000, 2, true}, Case{10, 8, true}, Case{11, 3, false},
                          Case{1, 9, false}, Case{10000, -2, true}, Case{1, -9, false}}) {
        SCOPED_TRACE(std::to_string(c.pixels) + " off by " + std::to_string(c.off));
        Bitmap frame = golden;
        // Changes the green byte of the first c.pixels pixels; the other channels stay equal, so
        // the worst difference is exactly the offset.
        for (int i = 0; i < c.pixels; ++i)
            frame.pixels[static_cast<size_t>(i) * 4 + 1] = static_cast<uint8_t>(100 + c.off);
        const ImageDifference d = CompareImages(frame, golden);
        EXPECT_EQ(WithinTolerance(d, 10000), c.match);
        EXPECT_EQ(d.worst, std::abs(c.off));
        EXPECT_EQ(d.beyondTwo, std::abs(c.off) > 2 ? c.pixels : 0);
    }
    // One row less fails even though all pixels have the same grey: sizes must agree before any
    // tolerance applies.
    EXPECT_FALSE(WithinTolerance(CompareImages(Flat(100, 99, 100), golden), 10000));
}

TEST(GoldenImage, TheWorstPixelIsTheFirstWithTheLargestDifference) {
    Bitmap frame = Flat(4, 3, 0);
    // The index is (y * width + x) * 4 + channel in BGRA order, here (1 * 4 + 2) * 4 + 2 = 26.
    // Both changed pixels are 7 off, so the tie goes to the one met first row by row.
    frame.pixels[(1 * 4 + 2) * 4 + 2] = 7;  // red of pixel 2,1
    frame.pixels[(2 * 4 + 3) * 4 + 0] = 7;  // blue of pixel 3,2
    const ImageDifference d = CompareImages(frame, Flat(4, 3, 0));
    EXPECT_EQ(d.beyondTwo, 2);
    EXPECT_EQ(d.worstX, 2);
    EXPECT_EQ(d.worstY, 1);
    EXPECT_EQ(d.actual, 0x070000FFu);
    EXPECT_EQ(d.golden, 0x000000FFu);
}

TEST(GoldenImage, PngFilesKeepPremultipliedPixelsExactly) {
    const std::filesystem::path folder = MakeTempFolder("golden");
    // No colour byte exceeds its alpha, as premultiplied pixels require. Colour 1 at alpha 3 is
    // stored as 85 in the file, and 85 * 3 / 255 gives 1 again.
    Bitmap image{5, 1, {}};
    // BGRA: opaque, half, nearly clear, one of 255, clear.
    image.pixels = {10, 20, 30, 255, 0, 64, 127, 127, 1, 0, 2, 3, 1, 1, 1, 1, 0, 0, 0, 0};
    const std::string path = (folder / "a" / "image.png").string();
    WritePngFile(path, image);
    const Bitmap read = ReadPngFile(path);
    EXPECT_EQ(read.width, 5);
    EXPECT_EQ(read.height, 1);
    EXPECT_EQ(read.pixels, image.pixels);
    EXPECT_THROW(ReadPngFile((folder / "none.png").string()), std::runtime_error);
    std::filesystem::remove_all(folder);
}

TEST(GoldenImage, AFailureNamesTheWorstPixelAndWritesTheFrame) {
    const Bitmap frame = Flat(64, 64, 0);
    const ::testing::AssertionResult result = MatchesGolden(frame, "computed/nested-clips");
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find("computed/nested-clips differs from "), std::string::npos) << message;
    // The white, red, green and blue rectangles of the nested clips.
    EXPECT_NE(message.find(": 1104 of 4096 pixels beyond 2, the worst 255 at "), std::string::npos)
        << message;
    const std::string marker = "; the frame is in ";
    const size_t at = message.find(marker);
    ASSERT_NE(at, std::string::npos) << message;
    // The path ends the message, so everything after the marker belongs to it.
    const std::string written = message.substr(at + marker.size());
    EXPECT_EQ(std::filesystem::path(written).filename(), "computed-nested-clips.png");
    EXPECT_EQ(ReadPngFile(written).pixels, frame.pixels);
    std::filesystem::remove(written);

    EXPECT_FALSE(MatchesGolden(frame, "computed/no-such-scene"));
    // A wrong size is a failure like any other and writes its frame under the same name, which is
    // why the file removed above exists again.
    EXPECT_FALSE(MatchesGolden(Flat(8, 8, 0), "computed/nested-clips"));
    EXPECT_TRUE(std::filesystem::exists(written));
    // A match takes the kept frame away.
    EXPECT_TRUE(MatchesGolden(
        ReadPngFile(std::string(GEMVALE_TEST_DATA) + "/render/computed/nested-clips.png"),
        "computed/nested-clips"));
    EXPECT_FALSE(std::filesystem::exists(written));
}

TEST(GoldenImage, WritingNeverReplacesAComputedImage) {
    // Another image than the test above compares with, so their failed frames do not meet.
    const std::string golden =
        std::string(GEMVALE_TEST_DATA) + "/render/computed/additive-blend.png";
    const Bitmap before = ReadPngFile(golden);
    setenv("GEMVALE_WRITE_GOLDEN", "1", 1);
    const ::testing::AssertionResult result =
        MatchesGolden(Flat(64, 64, 0), "computed/additive-blend");
    // Cleared before the checks, so that no later test of this process rewrites a "rendered/"
    // image.
    unsetenv("GEMVALE_WRITE_GOLDEN");
    EXPECT_FALSE(result);
    EXPECT_EQ(ReadPngFile(golden).pixels, before.pixels);
    const std::string message = result.message();
    const std::string marker = "; the frame is in ";
    ASSERT_NE(message.find(marker), std::string::npos) << message;
    std::filesystem::remove(message.substr(message.find(marker) + marker.size()));
}

}  // namespace
}  // namespace kestrel::testsupport
