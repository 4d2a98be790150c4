// The canvas's keys and diagonal symbols against tests/data/editor-canvas/golden.txt, written
// by tests/tools/canvas_golden.py from the rules alone.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "error/Error.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/objects/CanvasKeys.h"

using match3::CanvasKeys;
using match3::Side;

namespace {

std::string keyText(const std::optional<int64_t>& key) {
    return key ? std::to_string(*key) : "none";
}

TEST(CanvasGolden, KeysAndDiagonalSymbols) {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/editor-canvas/golden.txt");
    ASSERT_TRUE(in) << "golden file missing";
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string kind, sideId, expected;
        int64_t a = 0, b = 0;
        words >> kind >> a;
        if (kind == "diagonal") {
            words >> expected;
            EXPECT_EQ(match3::CanvasResources::DiagGravityNames.at(static_cast<size_t>(a)),
                      expected)
                << line;
            ++checked;
            continue;
        }
        words >> b;
        const auto row = static_cast<int32_t>(a);
        const auto column = static_cast<int32_t>(b);
        if (kind == "cell") {
            words >> expected;
            EXPECT_EQ(keyText(CanvasKeys::Cell(row, column)), expected) << line;
        } else {
            words >> sideId >> expected;
            const Side* side = Side::Find(sideId);
            ASSERT_NE(side, nullptr) << line;
            const auto key = kind == "border" ? CanvasKeys::Border(row, column, *side)
                                              : CanvasKeys::Corner(row, column, *side);
            EXPECT_EQ(keyText(key), expected) << line;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 13 * 9 + 16);
}

TEST(CanvasKeys, NeighboursShareBorderAndCornerKeys) {
    for (int32_t r : {-3, 0, 16382}) {
        for (int32_t c : {-16383, -1, 4}) {
            EXPECT_EQ(CanvasKeys::Border(r, c, Side::Right),
                      CanvasKeys::Border(r, c + 1, Side::Left));
            EXPECT_EQ(CanvasKeys::Border(r, c, Side::Bottom),
                      CanvasKeys::Border(r + 1, c, Side::Top));
            EXPECT_NE(CanvasKeys::Border(r, c, Side::Left), CanvasKeys::Border(r, c, Side::Top));
            const auto vertex = CanvasKeys::Corner(r + 1, c + 1, Side::LeftTop);
            EXPECT_EQ(CanvasKeys::Corner(r, c, Side::RightBottom), vertex);
            EXPECT_EQ(CanvasKeys::Corner(r, c + 1, Side::LeftBottom), vertex);
            EXPECT_EQ(CanvasKeys::Corner(r + 1, c, Side::RightTop), vertex);
        }
    }
}

TEST(CanvasKeys, WrongKindOfSideIsRefused) {
    for (const Side* side : Side::DiagonalCW)
        EXPECT_THROW(
            {
                try {
                    CanvasKeys::Border(0, 0, *side);
                } catch (const kestrel::Error& e) {
                    EXPECT_STREQ(e.what(), "invalid side");
                    throw;
                }
            },
            kestrel::Error);
    for (const Side* side : Side::PrimaryCW)
        EXPECT_THROW(
            {
                try {
                    CanvasKeys::Corner(0, 0, *side);
                } catch (const kestrel::Error& e) {
                    EXPECT_STREQ(e.what(), "invalid side");
                    throw;
                }
            },
            kestrel::Error);
}

}  // namespace
