// The canvas's keys and diagonal symbols against tests/data/editor-canvas/golden.txt, written
// by tests/tools/canvas_golden.py from the rules alone.
#include <gtest/gtest.h>

#include "CanvasGoldenLines.h"

#include "PlainCanvasOwner.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/editor/canvas/objects/CanvasKeys.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Level.h"

using match3::CanvasField;
using match3::CanvasKeys;
using match3::Side;

namespace {

// Brings a key into the form of the golden file, where a position without a key is written as
// "none", so both cases can be compared as text.
std::string keyText(const std::optional<int64_t>& key) {
    return key ? std::to_string(*key) : "none";
}

TEST(CanvasGolden, KeysAndDiagonalSymbols) {
    // The file is read directly and not through canvasGoldenLines(), because four kinds of line
    // are checked in one pass. The assertion tells a missing file apart from a wrong number of
    // lines.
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
        // The first number is read before the kind is known. On lines of other kinds this read may
        // fail, which does no harm: they are skipped next, and each line has a stream of its own.
        words >> kind >> a;
        if (kind != "diagonal" && kind != "cell" && kind != "border" && kind != "corner")
            continue;
        if (kind == "diagonal") {
            words >> expected;
            EXPECT_EQ(match3::CanvasResources::DiagGravityNames.at(static_cast<size_t>(a)),
                      expected)
                << line;
            ++checked;
            continue;
        }
        // A cell line goes on with column and key; border and corner lines have a side id between
        // the two, so the reads must stay in this order.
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
    // 133 lines in all. Without this count a file cut short, or lines passed over because of a
    // changed kind word, would check less and still pass.
    EXPECT_EQ(checked, 13 * 9 + 16);
}

TEST(CanvasKeys, NeighboursShareBorderAndCornerKeys) {
    // The values take r + 1 up to 16383 and no further, and column -1 has its right neighbour at
    // 0, so the sharing is also checked across the change of sign.
    for (int32_t r : {-3, 0, 16382}) {
        for (int32_t c : {-16383, -1, 4}) {
            EXPECT_EQ(CanvasKeys::Border(r, c, Side::Right),
                      CanvasKeys::Border(r, c + 1, Side::Left));
            EXPECT_EQ(CanvasKeys::Border(r, c, Side::Bottom),
                      CanvasKeys::Border(r + 1, c, Side::Top));
            // Keys that were all the same would pass the equalities above, so two different edges
            // of one cell must differ.
            EXPECT_NE(CanvasKeys::Border(r, c, Side::Left), CanvasKeys::Border(r, c, Side::Top));
            // Four cells meet in one vertex. For r = 0 and c = 4 it is the left top of (1, 5), the
            // right bottom of (0, 4), the left bottom of (0, 5) and the right top of (1, 4).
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
                    // EXPECT_THROW looks only at the type, so the message is compared here and the
                    // exception thrown on. Without the rethrow the outer check would see no
                    // exception and fail.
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

// Each tool layer's view applied in the golden order: the alphas kept where the table has a
// dash, borders and corners hidden unless given, the liquid layer only for its own layer.
TEST(CanvasGolden, LayerViews) {
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
    // cover, chip, tile, fossil, portals, subchip, plate, borders, corners, liquid
    const std::vector<size_t> layers{5, 4, 3, 2, 10, 1, 12, 7, 8, 9};
    const auto lines = testing_support::canvasGoldenLines("layer");
    ASSERT_EQ(lines.size(), 17u);
    for (const auto& words : lines) {
        const match3::ToolLayer* layer = match3::ToolLayer::Find(words.at(0));
        ASSERT_NE(layer, nullptr) << words.at(0);
        // One field takes all seventeen layers in the order of the file, so an alpha left by an
        // earlier layer can be what a later line expects. Sorting the golden lines could break the
        // test.
        field->setLayer(*layer);
        EXPECT_EQ(&field->getLayer(), layer);
        for (size_t i = 0; i < layers.size(); ++i) {
            const kestrel::DisplayObject& shown = field->layerAt(layers[i]);
            // Word 0 is the layer id, so column i is word i + 1: column 0, the cover, is word 1
            // and belongs to layerAt(5).
            const std::string& expected = words.at(i + 1);
            if (expected == "hidden") {
                EXPECT_FALSE(shown.visible()) << words.at(0) << " column " << i;
            } else {
                EXPECT_TRUE(shown.visible()) << words.at(0) << " column " << i;
                EXPECT_NEAR(shown.alpha(), std::stod(expected), 1e-12)
                    << words.at(0) << " column " << i;
            }
        }
        // The cell, mutator, overlay, generator, zone and padlock layers never change.
        for (size_t unchanged : {0, 6, 11, 13, 14, 15}) {
            // These six and the ten in the list above make up all sixteen layers, so no layer goes
            // unchecked after a switch.
            EXPECT_TRUE(field->layerAt(unchanged).visible());
            EXPECT_EQ(field->layerAt(unchanged).alpha(), 1.0);
        }
    }
}

TEST(CanvasGolden, BackgroundCornerColours) {
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
    const auto lines = testing_support::canvasGoldenLines("background");
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& words : lines) {
        // Five words set up the view (width, height, scroll x, scroll y, zoom), followed by four
        // channels for each of the four corners.
        ASSERT_EQ(words.size(), 5u + 16u);
        const double w = std::stod(words[0]), h = std::stod(words[1]);
        field->setSize(w, h);
        field->setScrollCenterXY(std::stod(words[2]), std::stod(words[3]));
        field->setZoom(std::stod(words[4]));
        // The order of the corners has to match the file. Channel 3 of corner 2, for example, is
        // word 5 + 2 * 4 + 3 = 16.
        const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        for (size_t c = 0; c < 4; ++c) {
            double rgba[4] = {};
            field->backgroundColorAt(corners[c][0], corners[c][1], rgba[0], rgba[1], rgba[2],
                                     rgba[3]);
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(rgba[k], std::stod(words[5 + c * 4 + k]), 1e-9)
                    << words[0] << "x" << words[1] << " corner " << c << " channel " << k;
        }
    }
}

// The views in sight after each scroll, zoom and size of the golden series: the frame, and the
// positions that gained and lost a view.
TEST(CanvasGolden, RenderedPositions) {
    match3::Level level;
    for (int32_t r = -30; r <= 40; ++r)
        for (int32_t c = -30; c <= 40; ++c)
            level.field.cells.getCell(r, c).type = &match3::CellType::Normal;
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    auto field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
    field->reload(&level, false);
    EXPECT_EQ(field->getScrollX(), 225);
    EXPECT_EQ(field->getScrollY(), 225);
    const auto viewed = [&field]() {
        std::set<std::pair<int32_t, int32_t>> out;
        for (int32_t r = -30; r <= 40; ++r)
            for (int32_t c = -30; c <= 40; ++c)
                if (field->cells().findCell(r, c))
                    out.insert({r, c});
        return out;
    };
    // Starts empty, so on the first line every view in sight counts as gained. After that each
    // line is compared with the one before it, which makes the order of the lines part of the
    // test.
    std::set<std::pair<int32_t, int32_t>> before;
    const auto lines = testing_support::canvasGoldenLines("frame");
    ASSERT_EQ(lines.size(), 11u);
    for (const auto& words : lines) {
        field->setSize(std::stod(words.at(1)), std::stod(words.at(2)));
        field->setScrollCenterXY(std::stod(words.at(3)), std::stod(words.at(4)));
        field->setZoom(std::stod(words.at(5)));
        field->validate();
        const match3::FieldFrame& frame = field->renderedFrame();
        std::string text = "empty";
        if (!frame.isEmpty())
            text = std::to_string(frame.minRow) + " " + std::to_string(frame.minColumn) + " " +
                   std::to_string(frame.maxRow) + " " + std::to_string(frame.maxColumn);
        std::string expected = words.at(6);
        // The frame takes one word when it is "empty" and four otherwise, so next is 7 or 10. The
        // gained count is read at next + 1 and the lost count at next + 3; the words at next and
        // next + 2 are not read.
        size_t next = 7;
        if (expected != "empty") {
            for (size_t i = 7; i < 10; ++i)
                expected += " " + words.at(i);
            next = 10;
        }
        EXPECT_EQ(text, expected) << words.at(0) << " " << words.at(3) << "," << words.at(4);
        const auto now = viewed();
        size_t in = 0, out = 0;
        for (const auto& p : now)
            in += before.count(p) == 0 ? 1 : 0;
        for (const auto& p : before)
            out += now.count(p) == 0 ? 1 : 0;
        EXPECT_EQ(std::to_string(in), words.at(next + 1)) << words.at(3) << "," << words.at(4);
        EXPECT_EQ(std::to_string(out), words.at(next + 3)) << words.at(3) << "," << words.at(4);
        // viewed() looks only at rows and columns -30 to 40, so equal counts show that the field
        // holds no view outside the level's cells.
        EXPECT_EQ(field->cells().count(), now.size());
        before = now;
    }
}

TEST(CanvasGolden, WeightBandEdges) {
    const auto lines = testing_support::canvasGoldenLines("bands");
    ASSERT_EQ(lines.size(), 6u);
    for (const auto& words : lines) {
        // The weights fill the words up to Color::Count - 1 and the expected result is read from
        // the fixed word 8, so the two have to be kept in step if the number of colours changes.
        std::array<int32_t, match3::Color::Count> weights{};
        for (size_t i = 0; i < weights.size(); ++i)
            weights[i] = std::stoi(words.at(i));
        // One more edge than there are colours, since each band lies between two neighbouring
        // edges.
        std::array<double, match3::Color::Count + 1> edges{};
        const bool banded = match3::CanvasCell::WeightBandEdges(weights, edges);
        // "white" stands where the first edge would be and means that there are no bands. This has
        // to be an assertion: after a mismatch the loop below could hand "white" to stod(), which
        // throws.
        ASSERT_EQ(banded, words.at(8) != "white") << words.at(0);
        if (!banded)
            continue;
        for (size_t i = 0; i < edges.size(); ++i)
            EXPECT_NEAR(edges[i], std::stod(words.at(8 + i)), 1e-7) << words.at(0) << " " << i;
    }
}

}  // namespace
