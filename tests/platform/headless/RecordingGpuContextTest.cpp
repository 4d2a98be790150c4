/*
 * Checks the hash that a recording GPU context logs for uploaded vertex bytes, first against known
 * FNV-1a values and then against a plain loop in the test.
 */
#include "platform/headless/RecordingGpuContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kestrel::platform {
namespace {

std::string Recorded(RecordingGpuContext& gpu, const std::vector<uint8_t>& bytes) {
    gpu.uploadVertices(1, bytes.data(), static_cast<int32_t>(bytes.size()));
    // The upload's line is the newest one. The hash has to be its last field, since everything
    // after "fnv=" is returned.
    const std::string& line = gpu.lines().back();
    return line.substr(line.find("fnv=") + 4);
}

TEST(RecordingGpuContextTest, UploadsRecordTheFnv1aOfEveryByte) {
    RecordingGpuContext gpu;
    // Published FNV-1a values.
    EXPECT_EQ(Recorded(gpu, {}), "811c9dc5");
    EXPECT_EQ(Recorded(gpu, {'a'}), "e40c292c");
    EXPECT_EQ(Recorded(gpu, {'f', 'o', 'o', 'b', 'a', 'r'}), "bf9cf968");
    // Every length around the rounds of eight, against the one-byte-at-a-time form.
    std::vector<uint8_t> bytes;
    for (size_t size = 0; size <= 35; ++size) {
        uint32_t h = 2166136261u;
        for (uint8_t b : bytes)
            h = (h ^ b) * 16777619u;
        char expected[16];
        std::snprintf(expected, sizeof expected, "%08x", h);
        EXPECT_EQ(Recorded(gpu, bytes), expected) << size << " bytes";
        // Appended after the check, so the round for `size` hashes exactly `size` bytes, starting
        // with none.
        bytes.push_back(static_cast<uint8_t>(size * 37 + 11));
    }
}

}  // namespace
}  // namespace kestrel::platform
