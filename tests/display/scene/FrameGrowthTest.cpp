// A frame's work (input pass, update, drawing into the recording GPU context) grows with the
// tree: each fourfold tree, from 1,000 to 4,000 and from 4,000 to 16,000 nodes, must take well
// under sixteen times as long per frame. The instruction counts of benchmarks/display/measure.sh
// hold each step within 4.4 (3.83 and 3.97 measured).

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "display/support/ColdCaches.h"
#include "display/support/FrameRig.h"
#include "support/CpuClock.h"

namespace kestrel {
namespace {

using testsupport::EvictCaches;
using testsupport::FrameRig;

constexpr std::array<int, 3> kSizes = {1000, 4000, 16000};

// Seconds per frame of each size, the shortest of many rounds, each frame from cold caches;
// the sizes take turns, so that a busy machine slows every size alike.
std::array<double, 3> Measure(std::array<std::unique_ptr<FrameRig>, 3>& rigs) {
    std::array<double, 3> best{1e9, 1e9, 1e9};
    for (int round = 0; round < 15; ++round)
        for (size_t s = 0; s < rigs.size(); ++s) {
            EvictCaches();
            const double start = testing_support::ThreadCpuSeconds();
            rigs[s]->frame();
            best[s] = std::min(best[s], testing_support::ThreadCpuSeconds() - start);
        }
    return best;
}

// Timings of a suite that runs in parallel (and of sanitizer builds) are noisy, and the memory
// traffic of the processes beside it slows the larger trees more (from cold caches the steps
// measured 3.7 to 4.1 alone, up to 5 with six cache-clearing copies of the test at once), so
// each fourfold step is held under eight times, which a cost growing with the square can never
// pass, and the times are recorded; the sizes pass when any of three measurements stays within
// the bound.
TEST(FrameGrowthTest, EachFourfoldTreeTakesWellUnderSixteenTimesAsLongPerFrame) {
    // Made in order and destroyed in reverse (each installs its host runtime over the last).
    std::array<std::unique_ptr<FrameRig>, 3> rigs;
    for (size_t s = 0; s < kSizes.size(); ++s)
        rigs[s] = std::make_unique<FrameRig>(kSizes[s]);
    std::array<double, 3> t{};
    bool linear = false;
    for (int attempt = 0; attempt < 3 && !linear; ++attempt) {
        t = Measure(rigs);
        linear = t[1] <= 8 * t[0] && t[2] <= 8 * t[1];
    }
    for (size_t s = 0; s < kSizes.size(); ++s)
        RecordProperty("frame_" + std::to_string(kSizes[s]) + "_us", std::to_string(t[s] * 1e6));
    EXPECT_TRUE(linear) << "a frame of 1,000 nodes took " << t[0] << " s, of 4,000 " << t[1]
                        << " s, of 16,000 " << t[2] << " s";
}

}  // namespace
}  // namespace kestrel
