#include "platform/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace kestrel::platform {
namespace {

// A host loop on a fake microsecond clock: each frame works `workUs`, then sleeps what the
// pacer asks plus the sleep's overshoot. The start of every frame.
std::vector<int64_t> RunFrames(FramePacer& pacer, int frames, int64_t workUs, int64_t overshootUs,
                               bool presented = false) {
    std::vector<int64_t> starts;
    int64_t now = 1000;
    for (int i = 0; i < frames; ++i) {
        starts.push_back(now);
        pacer.frameStarted(now);
        now += workUs;
        const int64_t wait = pacer.waitUs(now, presented);
        if (wait > 0)
            now += wait + overshootUs;
    }
    return starts;
}

TEST(FramePacerTest, SixtyFramesASecondStartOneSixtiethApartWhateverTheSleepsOvershoot) {
    struct Case {
        int64_t workUs;
        int64_t overshootUs;
    };
    for (const Case c : {Case{0, 0}, Case{3000, 80}, Case{12000, 900}}) {
        SCOPED_TRACE(c.workUs);
        FramePacer pacer;
        pacer.setFrameRate(60);
        const std::vector<int64_t> starts = RunFrames(pacer, 601, c.workUs, c.overshootUs);
        // 600 periods: ten seconds to within the last sleep's overshoot.
        const int64_t span = starts.back() - starts.front();
        EXPECT_GE(span, 10000000 - 1);
        EXPECT_LE(span, 10000000 + c.overshootUs + 1);
        if (c.overshootUs == 0) {
            for (size_t i = 1; i < starts.size(); ++i) {
                const int64_t gap = starts[i] - starts[i - 1];
                EXPECT_TRUE(gap == 16666 || gap == 16667) << i << ": " << gap;
            }
        }
    }
}

TEST(FramePacerTest, ALateFrameMovesTheGridInsteadOfHurryingTheFramesAfterIt) {
    FramePacer pacer;
    pacer.setFrameRate(50);
    pacer.frameStarted(0);
    EXPECT_EQ(pacer.waitUs(5000, false), 15000);
    // The frame at 20 ms works 70 ms: the next one starts at once, and the one after a whole
    // period later.
    pacer.frameStarted(20000);
    EXPECT_EQ(pacer.waitUs(90000, false), 0);
    pacer.frameStarted(90000);
    EXPECT_EQ(pacer.waitUs(91000, false), 19000);
    // A frame a little late (less than a period) keeps the grid: the next waits less.
    pacer.frameStarted(115000);
    EXPECT_EQ(pacer.waitUs(116000, false), 14000);
}

TEST(FramePacerTest, OnTheDisplaysRefreshAPresentedFrameIsPacedByItsSwapAlone) {
    FramePacer pacer;
    pacer.setFrameRate(60);
    pacer.setDisplaySync(true);
    pacer.frameStarted(0);
    EXPECT_EQ(pacer.waitUs(16600, true), 0) << "the swap waited for the refresh";
    pacer.frameStarted(16600);
    // A frame that presented nothing waits for its place a period after the last refresh.
    EXPECT_EQ(pacer.waitUs(17600, false), 15667);
    pacer.setDisplaySync(false);
    pacer.frameStarted(33267);
    EXPECT_EQ(pacer.waitUs(34267, true), 15666) << "without the sync a swap does not pace";
}

TEST(FramePacerTest, ARefreshRateIsTheFrameRateWithinOneHertz) {
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double refresh;
        double rate;
        bool same;
    };
    for (const Case c :
         {Case{60, 60, true}, Case{59.94, 60, true}, Case{61, 60, true}, Case{144, 60, false},
          Case{30, 60, false}, Case{0, 60, false}, Case{NaN, 60, false}, Case{60, NaN, false}}) {
        SCOPED_TRACE(c.refresh);
        EXPECT_EQ(FramePacer::SameRate(c.refresh, c.rate), c.same);
    }
}

TEST(FramePacerTest, ARateThatIsNoPositiveNumberIsSixty) {
    for (const double rate : {0.0, -5.0, std::numeric_limits<double>::infinity()}) {
        FramePacer pacer;
        pacer.setFrameRate(rate);
        EXPECT_DOUBLE_EQ(pacer.periodUs(), 1000000.0 / 60);
    }
    FramePacer pacer;
    pacer.setFrameRate(24);
    EXPECT_DOUBLE_EQ(pacer.periodUs(), 1000000.0 / 24);
}

}  // namespace
}  // namespace kestrel::platform
