/*
 * Checks how a canvas position in pixels becomes a cell, a grid line's cell, a piece anchor or a
 * side of a cell, with cells 50 units wide. Table-driven tests pass each position through a probe
 * that exposes the tool's operations, then read back the row, column and side the tool has stored.
 * That stored state outlives a call, so one test runs several operations on a single tool to see
 * which of them touch the side. The last test covers the layer table and its lookup by id.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "match3/editor/canvas/tool/Tool.h"

using match3::PieceBounds;
using match3::Side;
using match3::Tool;
using match3::ToolLayer;

namespace {

// Opens the position operations.
class ProbeTool : public Tool {
public:
    using Tool::fillCurrentCellAndSideFromXY;
    using Tool::fillCurrentCellFromXY;
    using Tool::fillCurrentCellFromXYAndBounds;
    using Tool::fillCurrentLeftSideFromXY;
    using Tool::fillCurrentTopLeftCornerFromXY;
    using Tool::fillCurrentTopSideFromXY;

    int32_t row() const { return currentRow; }
    int32_t column() const { return currentColumn; }
    // Null is a real result here: it stands for the centre of a cell.
    const Side* side() const { return currentSide; }
};

// The position is x first but the cell is row first, so x matches the second number: (50, 0) is
// row 0, column 1.
struct CellCase {
    double x, y;
    int32_t row, column;
};

TEST(ToolPosition, CellFloorsTowardsNegativeInfinity) {
    // -50.5 / 50 is -1.01 and must floor to -2, where a plain integer cast would give -1. Values
    // beyond int32_t clamp to its limits.
    const std::vector<CellCase> cases{
        {-0.1, 0, 0, -1}, {50, 0, 0, 1},         {49.999, 49.999, 0, 0},
        {0, -50, -1, 0},  {-50.5, -100, -2, -2}, {1e300, -1e300, INT32_MIN, INT32_MAX},
    };
    for (const CellCase& c : cases) {
        // A fresh tool for each case, so a cell left by the previous case can't satisfy the
        // checks.
        ProbeTool tool;
        tool.fillCurrentCellFromXY(c.x, c.y);
        EXPECT_EQ(tool.row(), c.row) << c.x << "," << c.y;
        EXPECT_EQ(tool.column(), c.column) << c.x << "," << c.y;
    }
}

TEST(ToolPosition, NotANumberGivesCellZero) {
    ProbeTool tool;
    tool.fillCurrentCellFromXY(std::nan(""), std::nan(""));
    EXPECT_EQ(tool.row(), 0);
    EXPECT_EQ(tool.column(), 0);
}

TEST(ToolPosition, GridLineOperationsRoundHalvesUpwards) {
    struct Case {
        const char* operation;
        double x, y;
        int32_t row, column;
    };
    const std::vector<Case> cases{
        {"corner", 75, 75, 1, 1}, {"corner", -25, -25, -1, -1}, {"corner", 74.9, 24.9, -1, 0},
        {"left", 75, 75, 1, 1},   {"left", -25, -0.1, -1, -1},  {"left", 24.9, 10, 0, -1},
        {"top", 75, 75, 1, 1},    {"top", -0.1, -25, -1, -1},   {"top", 10, 24.9, -1, 0},
    };
    for (const Case& c : cases) {
        ProbeTool tool;
        // A std::string, so that == compares the characters and not the addresses of literals.
        const std::string op = c.operation;
        if (op == "corner")
            tool.fillCurrentTopLeftCornerFromXY(c.x, c.y);
        else if (op == "left")
            tool.fillCurrentLeftSideFromXY(c.x, c.y);
        else
            tool.fillCurrentTopSideFromXY(c.x, c.y);
        EXPECT_EQ(tool.row(), c.row) << op << " " << c.x << "," << c.y;
        EXPECT_EQ(tool.column(), c.column) << op << " " << c.x << "," << c.y;
    }
}

TEST(ToolPosition, PieceAnchorIsTheNearestBlock) {
    struct Case {
        int32_t left, top, right, bottom;
        double x, y;
        int32_t row, column;
    };
    // The bounds count the cells the piece reaches beyond its anchor on each side. The anchor
    // chosen puts the piece's centre nearest the position: a {0, 0, 1, 1} piece is centred at 50
    // for anchor 0 and at 100 for anchor 1, so 80 gives 1.
    const std::vector<Case> cases{
        {0, 0, 1, 1, 50, 50, 0, 0},     {0, 0, 1, 1, 60, 40, 0, 0}, {0, 0, 1, 1, 80, 80, 1, 1},
        {0, 0, 0, 0, 49, -1, -1, 0},    {1, 1, 1, 1, 75, 75, 1, 1}, {1, 0, 0, 0, 50, 25, 0, 1},
        {0, 0, 1, 1, -10, -10, -1, -1},
    };
    for (const Case& c : cases) {
        PieceBounds bounds;
        bounds.left = c.left;
        bounds.top = c.top;
        bounds.right = c.right;
        bounds.bottom = c.bottom;
        ProbeTool tool;
        tool.fillCurrentCellFromXYAndBounds(c.x, c.y, bounds);
        EXPECT_EQ(tool.row(), c.row) << c.x << "," << c.y;
        EXPECT_EQ(tool.column(), c.column) << c.x << "," << c.y;
    }
}

TEST(ToolPosition, SidesByMode) {
    struct Case {
        int32_t mode;
        double x, y;  // in cell (0, 0), centre (25, 25)
        const Side* side;
    };
    // The larger offset from the centre picks the axis, and a tie goes to the vertical one. A zero
    // offset counts as right or bottom.
    const std::vector<Case> cases{
        {Tool::SidesOnlyPrimary, 5, 24, &Side::Left},
        {Tool::SidesOnlyPrimary, 45, 26, &Side::Right},
        {Tool::SidesOnlyPrimary, 20, 20, &Side::Top},     // diagonal above the centre
        {Tool::SidesOnlyPrimary, 30, 30, &Side::Bottom},  // diagonal below
        {Tool::SidesOnlyPrimary, 20, 30, &Side::Bottom},
        {Tool::SidesOnlyPrimary, 25, 25, &Side::Bottom},  // the centre
        {Tool::SidesCorners, 10, 10, &Side::LeftTop},
        {Tool::SidesCorners, 10, 40, &Side::LeftBottom},
        {Tool::SidesCorners, 40, 10, &Side::RightTop},
        {Tool::SidesCorners, 25, 10, &Side::RightTop},    // dx 0
        {Tool::SidesCorners, 10, 25, &Side::LeftBottom},  // dy 0
        {Tool::SidesCorners, 25, 25, &Side::RightBottom},
        {Tool::SidesPrimaryCenter, 37.5, 25, nullptr},  // |dx| 12.5 is still the centre
        {Tool::SidesPrimaryCenter, 12.5, 37.5, nullptr},
        {Tool::SidesPrimaryCenter, 37.6, 25, &Side::Right},
        {Tool::SidesPrimaryCenter, 25, 12.4, &Side::Top},
    };
    for (const Case& c : cases) {
        ProbeTool tool;
        tool.fillCurrentCellAndSideFromXY(c.x, c.y, c.mode);
        // Compares addresses: the tool must return the shared Side object itself.
        EXPECT_EQ(tool.side(), c.side) << "mode " << c.mode << " at " << c.x << "," << c.y;
        EXPECT_EQ(tool.row(), 0);
        EXPECT_EQ(tool.column(), 0);
    }
}

TEST(ToolPosition, SideOffsetsAreFromTheCellOfNegativePositions) {
    ProbeTool tool;
    // The cell's centre is (-25, -25), so the offsets are -24 and -1 and the horizontal one wins.
    tool.fillCurrentCellAndSideFromXY(-49, -26, Tool::SidesOnlyPrimary);  // cell (-1, -1)
    EXPECT_EQ(tool.row(), -1);
    EXPECT_EQ(tool.column(), -1);
    EXPECT_EQ(tool.side(), &Side::Left);
}

TEST(ToolPosition, OnlyTheSideOperationChangesTheSide) {
    ProbeTool tool;
    tool.fillCurrentCellAndSideFromXY(10, 10, Tool::SidesCorners);
    // The later checks need a side that isn't null to start from, hence the ASSERT.
    ASSERT_EQ(tool.side(), &Side::LeftTop);
    tool.fillCurrentCellAndSideFromXY(170, 40, 4);  // no such mode: the cell moves, not the side
    EXPECT_EQ(tool.column(), 3);
    EXPECT_EQ(tool.side(), &Side::LeftTop);
    tool.fillCurrentCellFromXY(500, 500);
    tool.fillCurrentTopLeftCornerFromXY(500, 500);
    EXPECT_EQ(tool.side(), &Side::LeftTop);
    // The centre overwrites the side with null, unlike an unknown mode, which leaves it alone.
    tool.fillCurrentCellAndSideFromXY(25, 25, Tool::SidesPrimaryCenter);
    EXPECT_EQ(tool.side(), nullptr);
}

TEST(ToolLayer, IdsInOrder) {
    std::vector<std::string> ids;
    for (size_t i = 0; i < ToolLayer::All.size(); ++i) {
        // A layer's index must equal its place in the table, so inserting or moving a layer means
        // renumbering those after it.
        EXPECT_EQ(ToolLayer::All[i]->index, static_cast<int32_t>(i));
        ids.emplace_back(ToolLayer::All[i]->id);
        EXPECT_EQ(ToolLayer::Find(ToolLayer::All[i]->id), ToolLayer::All[i]);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"default", "cell", "subchip", "fossil", "tile", "chip",
                                             "cover", "plate", "portals", "gravity", "diag-gravity",
                                             "liquid"}));
    // The lookup is exact: case and the hyphen matter, and an unknown id gives null.
    EXPECT_EQ(ToolLayer::Find("Default"), nullptr);
    EXPECT_EQ(ToolLayer::Find("diag_gravity"), nullptr);
}

}  // namespace
