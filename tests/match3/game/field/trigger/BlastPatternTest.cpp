/*
 * Checks how a text grid and a list of waves become cells with a row offset, a column offset and
 * an eased push in pixels. Parse builds a pattern from both, and Cells flattens it into tuples, so
 * the comparisons cover the order of the cells as well as their values. Distance 1 is a push of
 * 114 pixels. The spline that weights a push over time is tested on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "match3/game/GameConstants.h"
#include "match3/game/field/trigger/BlastPattern.h"

namespace match3 {
namespace {

using Offsets = std::vector<std::tuple<int32_t, int32_t, double, double>>;

// A null direction leaves the key out of the record, which is a different input from the text
// "0,0".
kestrel::Record Wave(const std::string& key, double distance, const char* direction = nullptr) {
    kestrel::Record wave{{"key", key}, {"distance", distance}};
    if (direction)
        wave.set("direction", std::string(direction));
    return wave;
}

BlastPattern Parse(const std::string& grid, kestrel::ValueArray waves) {
    BlastPattern pattern;
    pattern.parseData(GameConstants(),
                      kestrel::Record{{"id", std::string("Bomb")},
                                      {"pattern", grid},
                                      {"waves", kestrel::Value(std::move(waves))}});
    return pattern;
}

// Row, column and the push in pixels of every cell, in order.
Offsets Cells(const BlastPattern& pattern) {
    Offsets out;
    for (const BlastPatternCell& c : pattern.cells)
        out.emplace_back(c.offsetRow, c.offsetColumn, c.easingX->value, c.easingY->value);
    return out;
}

TEST(BlastSplineTest, RisesToTheSharpnessAndFallsBack) {
    const BlastSpline spline(0.35);
    // 0.175 is halfway up the rise and already weighs 1 - (1 - 0.5)² = 0.75, while 0.675, halfway
    // down from 0.35 to 1, weighs 0.5.
    for (const auto& [t, weight] : std::vector<std::pair<double, double>>{
             {0, 0}, {0.175, 0.75}, {0.35, 1}, {0.675, 0.5}, {1, 0}})
        EXPECT_NEAR(spline.getSample(nullptr, t), weight, 1e-12) << t;
}

TEST(BlastPatternTest, AxisAndDiagonalOffsetsMirrorInOrder) {
    // Lines of blanks and tabs are no rows; the grid's blanks are no columns.
    const BlastPattern pattern = Parse(" \t\r\n. .X\n \n.Y", {Wave("X", 1, "1,0"), Wave("Y", 1)});
    const double d = 114 / std::sqrt(2.0);
    // X lies in row 0, so a vertical mirror would repeat it and it gets one copy; Y at (1, 1) gets
    // three. Y names no direction and is pushed along its own offset, about 80.6 pixels on either
    // axis.
    EXPECT_EQ(Cells(pattern), (Offsets{{0, 2, 114, 0},
                                       {0, -2, -114, 0},
                                       {1, 1, d, d},
                                       {-1, 1, d, -d},
                                       {-1, -1, -d, -d},
                                       {1, -1, -d, d}}));
}

TEST(BlastPatternTest, ACellWithoutDirectionIsNotPushed) {
    for (const char* direction : {static_cast<const char*>(nullptr), "0,0"}) {
        const BlastPattern pattern = Parse("A", {Wave("A", 1, direction)});
        EXPECT_EQ(Cells(pattern), (Offsets{{0, 0, 0, 0}}));
    }
}

TEST(BlastPatternTest, WavesOutsideTheGridAndNoWavesAddNothing) {
    // The key "AB" does not match the neighbouring cells A and B.
    EXPECT_TRUE(Parse("AB", {Wave("C", 1), Wave("AB", 1)}).cells.empty());
    EXPECT_TRUE(Parse("AB", {}).cells.empty());
}

TEST(BlastPatternTest, RotatingTwiceRestoresThePattern) {
    const BlastPattern pattern = Parse("AB\nCA", {Wave("A", 1), Wave("B", 0.5, "2,1")});
    const auto once = pattern.rotate();
    EXPECT_EQ(once->spline, pattern.spline);
    EXPECT_NE(Cells(*once), Cells(pattern));
    // Two quarter turns would send (0, 1) to (0, -1) and fail here, so the second rotation has to
    // undo the first, order included.
    EXPECT_EQ(Cells(*once->rotate()), Cells(pattern));
}

TEST(BlastPatternTest, DuplicationMirrorsTheRightHalfAroundColumnMinusOne) {
    const BlastPattern pattern = Parse("AA", {Wave("A", 1, "1,0")});
    ASSERT_EQ(Cells(pattern), (Offsets{{0, 1, 114, 0}, {0, -1, -114, 0}, {0, 0, 114, 0}}));
    // Columns 0 and up are kept, each followed by its mirror at -1 - column with the x push
    // negated: 1 gives -2 and 0 gives -1. The source's own cell at -1 is dropped.
    EXPECT_EQ(Cells(*pattern.duplicate()),
              (Offsets{{0, 1, 114, 0}, {0, -2, -114, 0}, {0, 0, 114, 0}, {0, -1, -114, 0}}));
}

}  // namespace
}  // namespace match3
