#pragma once
// Golden images of the GPU tests. A frame read back from the device is compared with a PNG
// under tests/data/render/: it matches when every channel is within 2 of the golden one, save
// at most 0.1 % of the pixels, which may be off by up to 8 (rasterizers differ in rounding at
// edges and in filtering). A failing comparison writes the frame as PNG into golden-actual/
// beside the test program and names it, with the worst pixel and the count of pixels beyond 2;
// a later match removes that frame again.
//
// Images under "computed/" are what tests/tools/render_scene_golden.py computes from the
// scene descriptions; images under "rendered/" were drawn once on llvmpipe and checked in.
// With GEMVALE_WRITE_GOLDEN=1 in the environment, a comparison against a "rendered/" image
// writes the frame as the new golden image instead; "computed/" ones are never written here.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "render/Bitmap.h"

namespace kestrel::testsupport {

struct ImageDifference {
    bool sameSize = true;
    // Pixels with some channel more than 2 off.
    int64_t beyondTwo = 0;
    // The largest difference of one channel and the first pixel that has it.
    int worst = 0;
    int worstX = -1, worstY = -1;
    // That pixel in both images, premultiplied, as 0xRRGGBBAA.
    uint32_t actual = 0, golden = 0;
};

ImageDifference CompareImages(const Bitmap& actual, const Bitmap& golden);
bool WithinTolerance(const ImageDifference& difference, int64_t pixels);

// Premultiplied BGRA to and from a straight-alpha RGBA PNG (the decoder of src/platform
// reads it, so reading gives what textures loaded from the same file would hold).
Bitmap ReadPngFile(const std::string& path);
void WritePngFile(const std::string& path, const Bitmap& image);
// The PNG bytes of a frame (straight alpha), as WritePngFile writes them.
std::vector<uint8_t> PngBytes(const Bitmap& image);
// Prints a frame on the console as lines "golden-frame: <name> <Base64 piece>", which
// tests/scripts/browser_golden.py --keep-frames joins and writes as <name>.web.png: a web
// page's way of handing out the frames it drew.
void PrintFrame(const std::string& name, const Bitmap& image);

// `name` is relative to tests/data/render/ without ".png", e.g. "rendered/custom-mask".
::testing::AssertionResult MatchesGolden(const Bitmap& frame, const std::string& name);

}  // namespace kestrel::testsupport
