// Crafted files cannot stall the reader: reading a level (which resets what the target held),
// copying it and resetting it take time linear in the number of tag marks on one cell, of level
// tags and of waves. Four times the elements must take well under eight times as long; a search per
// element would take sixteen times as long.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "match3/level/Cell.h"
#include "match3/level/CellTagging.h"
#include "match3/level/CraftedLevels.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/Wave.h"
#include "support/CpuClock.h"

namespace match3 {
namespace {

using crafted::Shape;

struct Timing {
    double read = 1e9;
    double copy = 1e9;
    double reset = 1e9;
};

// The shortest of a few runs of reading the file into an empty level, of copying that level
// and of resetting it.
Timing timeReadAndReset(Shape shape, int32_t count) {
    const kestrel::ByteArray bytes = crafted::file(shape, count);
    LevelGenericParser parser;
    Level level;
    Level copy;
    Timing best;
    for (int run = 0; run < 3; ++run) {
        const double start = testing_support::ThreadCpuSeconds();
        parser.parseData(level, bytes);
        const double read = testing_support::ThreadCpuSeconds();
        copy.copyFrom(level);
        const double copied = testing_support::ThreadCpuSeconds();
        level.reset();
        const double reset = testing_support::ThreadCpuSeconds();
        best.read = std::min(best.read, read - start);
        best.copy = std::min(best.copy, copied - read);
        best.reset = std::min(best.reset, reset - copied);
    }
    return best;
}

// Timings of a suite that runs in parallel are noisy: a shape passes when any of three
// measurements grows linearly, while a search per element fails every one of them.
TEST(LevelScalingTest, ReadingCopyingAndResettingGrowLinearly) {
    constexpr int32_t small = 20000;
    for (Shape shape : {Shape::Marks, Shape::Tags, Shape::Waves}) {
        SCOPED_TRACE(crafted::nameOf(shape));
        Timing once, four;
        bool linear = false;
        for (int attempt = 0; attempt < 3 && !linear; ++attempt) {
            once = timeReadAndReset(shape, small);
            four = timeReadAndReset(shape, 4 * small);
            linear = four.read < 8 * once.read + 0.005 && four.copy < 8 * once.copy + 0.005 &&
                     four.reset < 8 * once.reset + 0.005;
        }
        EXPECT_TRUE(linear) << "read " << once.read << " s, then " << four.read << " s; copy "
                            << once.copy << " s, then " << four.copy << " s; reset " << once.reset
                            << " s, then " << four.reset << " s";
    }
}

TEST(LevelScalingTest, ManyMarksOnOneCellKeepTheirOrderAndBits) {
    Level level;
    LevelGenericParser().parseData(level, crafted::file(Shape::Marks, 100));
    const Cell* cell = level.field.cells.findCell(0, 0);
    ASSERT_NE(cell, nullptr);
    int32_t i = 0;
    for (const CellTagging* mark = cell->firstTag(); mark; mark = mark->next, ++i) {
        ASSERT_LT(i, level.tags.count());
        EXPECT_EQ(mark->tag, &level.tags.getAt(i));
        EXPECT_EQ(mark->bit, i % 2 == 0);
    }
    EXPECT_EQ(i, 100);
}

}  // namespace
}  // namespace match3
