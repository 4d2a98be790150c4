#pragma once
// The golden image comparison of the match field's GPU tests: a frame against the PNG under
// tests/data/<name>.png by the display tests' rule (GoldenImage.h). With GEMVALE_WRITE_GOLDEN=1
// in the environment the frame is written as the new golden image instead (look at it before
// committing).
// In the web build's page a frame is compared with tests/data/<name>.web.png where there is
// one: SwiftShader gives the pixels on the edges of turned and scaled pictures to the other
// side of a tie than llvmpipe, so the browser keeps its own golden images where they differ.
// With GEMVALE_PRINT_FRAMES=1 a frame that differs is printed on the console for
// tests/scripts/browser_golden.py --keep-frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "display/support/GoldenImage.h"
#include "render/Bitmap.h"

namespace match3::testsupport {

inline ::testing::AssertionResult MatchesFieldGolden(const kestrel::Bitmap& shot,
                                                     const std::string& name) {
    std::string path = std::string(GEMVALE_TEST_DATA) + "/" + name + ".png";
#ifdef __EMSCRIPTEN__
    const std::string web = std::string(GEMVALE_TEST_DATA) + "/" + name + ".web.png";
    if (std::filesystem::exists(web))
        path = web;
#endif
    const char* write = std::getenv("GEMVALE_WRITE_GOLDEN");
    if (write != nullptr && std::string(write) == "1") {
        kestrel::testsupport::WritePngFile(path, shot);
        return ::testing::AssertionSuccess();
    }
    const kestrel::Bitmap golden = kestrel::testsupport::ReadPngFile(path);
    const kestrel::testsupport::ImageDifference d =
        kestrel::testsupport::CompareImages(shot, golden);
    if (kestrel::testsupport::WithinTolerance(d, int64_t{shot.width} * shot.height))
        return ::testing::AssertionSuccess();
#ifdef __EMSCRIPTEN__
    if (const char* print = std::getenv("GEMVALE_PRINT_FRAMES"); print && std::string(print) == "1")
        kestrel::testsupport::PrintFrame(name, shot);
#endif
    return ::testing::AssertionFailure()
           << name << " differs: worst " << d.worst << " at " << d.worstX << "," << d.worstY << ", "
           << d.beyondTwo << " pixels beyond 2";
}

}  // namespace match3::testsupport
