/*
 * Runs the profiler on a headless host whose clock moves only when told to, so that section times
 * are exact. Sections nest by scope, BeginFrame closes one frame and opens the next, and the
 * averages are then read as numbers and as JSON text.
 */
#include "debug/Profiler.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessHost.h"

using kestrel::Profiler;
using kestrel::ProfilerSection;

namespace {

class ProfilerTest : public ::testing::Test {
protected:
    // The profiler's state is static and outlives a test, so it is cleared on both sides.
    void SetUp() override { Profiler::Reset(); }
    void TearDown() override { Profiler::Reset(); }
    void section(const char* name, int64_t ms) {
        // The section ends in the destructor, after the clock has moved, and so gets the whole
        // time.
        ProfilerSection s(name);
        host.advance(ms);
    }
    kestrel::platform::HeadlessHost host;
};

TEST_F(ProfilerTest, NothingBeforeTheFirstFrame) {
    Profiler::Begin("update");
    host.advance(5);
    Profiler::End();
    EXPECT_EQ(Profiler::GetFrameTime(), 0);
    EXPECT_EQ(Profiler::GetTotalTime(), 0);
    EXPECT_EQ(Profiler::Encode(), std::nullopt);
    Profiler::BeginFrame();
    EXPECT_EQ(Profiler::Encode(), "0");  // a root without sections
}

TEST_F(ProfilerTest, AveragesSectionTimesPerFrame) {
    // Expected values from tests/tools/profiler_golden.py, which replays this scenario.
    Profiler::BeginFrame();
    section("update", 6);
    {
        ProfilerSection render("render");
        section("clear", 3);
        host.advance(3);
    }
    section("idle", 0);
    {
        ProfilerSection present("present");
        section("gpu", 2);
    }
    // The sections took 6 + 6 + 0 + 2 = 14 ms, and the rest fills the frame to 30 ms. Divided by
    // 60 and given in microseconds, this makes 500 in total, 233 in sections and 266 for the
    // root's own time, cut to whole numbers.
    host.advance(30 - 14);
    Profiler::BeginFrame();
    EXPECT_EQ(Profiler::GetTotalTime(), 500);  // one sixtieth of the 30 ms frame
    EXPECT_EQ(Profiler::GetFrameTime(), 233);
    EXPECT_EQ(
        Profiler::Encode(),
        R"({"update":100,"render":{"clear":50,"_self":50},"idle":0,"present":{"gpu":33},"_self":266})");

    // Sections not entered again decay by 59/60 per frame.
    const char* expected[] = {
        R"({"update":98,"render":{"clear":49,"_self":49},"idle":0,"present":{"gpu":32},"_self":595})",
        R"({"update":96,"render":{"clear":48,"_self":48},"idle":0,"present":{"gpu":32},"_self":918})",
        R"({"update":95,"render":{"clear":47,"_self":47},"idle":0,"present":{"gpu":31},"_self":1236})",
    };
    // Each total is 59/60 of the last plus 1/60 of the new 20 ms: 500 * 59/60 + 333.3 = 825.
    const int64_t totals[] = {825, 1144, 1458};
    const int64_t frames[] = {229, 225, 221};
    for (int i = 0; i < 3; ++i) {
        host.advance(20);
        Profiler::BeginFrame();
        EXPECT_EQ(Profiler::Encode(), expected[i]) << i;
        EXPECT_EQ(Profiler::GetTotalTime(), totals[i]) << i;
        EXPECT_EQ(Profiler::GetFrameTime(), frames[i]) << i;
    }
}

TEST_F(ProfilerTest, SectionsAreKeyedByPathAndNamesAreQuoted) {
    Profiler::BeginFrame();
    {
        ProfilerSection a("a");
        section("x", 60);
    }
    section("x", 60);
    section("q\"1", 0);
    Profiler::End();  // unpaired at the root: ignored
    section("b", 0);
    Profiler::BeginFrame();
    // 60 ms / 60 gives 1000. The two x sections stay apart because one lies under a, and no
    // "_self" is written where the children take up all the time.
    EXPECT_EQ(Profiler::Encode(), R"({"a":{"x":1000},"x":1000,"q\"1":0,"b":0})");
}

}  // namespace
