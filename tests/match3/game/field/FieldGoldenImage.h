#pragma once
// The golden image comparison of the match field's GPU tests: a frame against the PNG under
// tests/data/<name>.png by the display tests' rule (GoldenImage.h). With GEMVALE_WRITE_GOLDEN=1
// in the environment the frame is written as the new golden image instead (look at it before
// committing).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/support/GoldenImage.h"
#include "render/Bitmap.h"

namespace match3::testsupport {

inline ::testing::AssertionResult MatchesFieldGolden(const kestrel::Bitmap& shot,
                                                     const std::string& name) {
    const std::string path = std::string(GEMVALE_TEST_DATA) + "/" + name + ".png";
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
    return ::testing::AssertionFailure()
           << name << " differs: worst " << d.worst << " at " << d.worstX << "," << d.worstY << ", "
           << d.beyondTwo << " pixels beyond 2";
}

}  // namespace match3::testsupport
