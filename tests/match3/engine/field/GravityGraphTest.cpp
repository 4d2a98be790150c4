#include <gtest/gtest.h>

#include <string>

#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/level/Side.h"
#include "support/LogCapture.h"

using namespace match3;
using namespace match3::testing;

namespace {

// tests/tools/gravity_golden.py: row = bits pXV 1, pXH 2, pYH 4, pYV 8, vOut 16, hOut 32.
const int kDiagonalCrosses[64] = {0, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1,
                                  1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1,
                                  1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

TEST(GravityGraphTest, StraightAndDiagonalEdgesFollowTheDefaultDownwardGravity) {
    AsciiBoard board(R"(
        ab
        c.
    )");
    EXPECT_EQ(board.dumpEdges(),
              "strong 0,0>1,0 bottom>top order 20\n"
              "weak 0,0>1,1 rightbottom>lefttop order 10\n"
              "strong 0,1>1,1 bottom>top order 20\n"
              "weak 0,1>1,0 leftbottom>righttop order 10\n");
}

TEST(GravityGraphTest, ABoardWithoutBordersOrCornersHasTheEdgesOfItsDefaultBorders) {
    // A filed border and corner that say what the defaults say give the same edges in the same
    // order; a field without either takes a shorter way to them.
    const char* board = R"(
        .a.-.
        .#..~
        ..-..
        ...#.
    )";
    AsciiBoard plain(board);
    AsciiBoard filed(std::string(board) + R"(
        border 0,0 bottom down
        border 2,3 right none
        corner 1,2 16
    )");
    EXPECT_FALSE(plain.dumpEdges().empty());
    EXPECT_EQ(plain.dumpEdges(), filed.dumpEdges());
}

TEST(GravityGraphTest, BorderGravityRaisesTurnsOrCutsTheStraightEdges) {
    AsciiBoard board(R"(
        ..
        ..
        border 0,0 bottom up
        border 0,1 bottom none
        border 0,0 right right
        corner 0,0 0
    )");
    EXPECT_EQ(board.dumpEdges(),
              "strong 0,0>0,1 right>left order 20\n"
              "strong 1,0>0,0 top>bottom order 20\n");
}

TEST(GravityGraphTest, PortalEdgesAreHardAndBeltsGetNone) {
    AsciiBoard board(R"(
        a-.
        .-.
        portal 1,0 bottom > 0,2 top
        portal 1,2 right > 1,0 left belt
    )");
    EXPECT_EQ(board.dumpEdges(),
              "strong 0,0>1,0 bottom>top order 20\n"
              "strong 0,2>1,2 bottom>top order 20\n"
              "strong 1,0>0,2 bottom>top order 20 portal 2\n");
}

TEST(GravityGraphTest, AFallThroughChainThatTurnsProjectsOneSoftEdge) {
    // (1,0) falls down into (2,0), which turns right into (2,1): the edge enters (2,1) by
    // its left side. (2,0) itself has no cell before it and projects nothing.
    AsciiBoard board(R"(
        .-
        ~-
        ~.
        dir 2,0 right
    )");
    EXPECT_EQ(board.dumpEdges(), "strong 0,0>2,1 bottom>left order 20 portal 1\n");
}

TEST(GravityGraphTest, ARingOfFallThroughCellsEndsTheWalkWithoutAnEdge) {
    // (1,0) leads down into (2,0), which leads back up: the walk stops instead of circling.
    AsciiBoard board(R"(
        .
        ~
        ~
        dir 2,0 top
    )");
    EXPECT_EQ(board.dumpEdges(), "");
}

TEST(GravityGraphTest, GeneratorEdgesHaveNoSourceAndFollowTheNodeKeyOrder) {
    AsciiBoard board(R"(
        ..
        gen 0,1 top
        gen 0,0 top
        gen 0,0 left
    )");
    // Keys: spiral(0,0) = 0, so left (2) and top (3) come before (0,1)'s top.
    EXPECT_EQ(board.dumpEdges(),
              "generator gen>0,0 left>left order 30 gen\n"
              "generator gen>0,0 top>top order 30 gen\n"
              "generator gen>0,1 top>top order 30 gen\n");
}

TEST(GravityGraphTest, TheSixInputDiagonalPlateTruthTable) {
    // X (0,0) steps to Y (1,1); V is (1,0), H is (0,1). A side cell is out as a hole
    // or as a blocked cell, alternately, so both kinds are covered.
    for (int bits = 0; bits < 64; ++bits) {
        const char vCell = (bits & 16) ? ((bits & 1) ? '-' : '#') : '.';
        const char hCell = (bits & 32) ? ((bits & 2) ? '#' : '-') : '.';
        std::string text = std::string(".") + hCell + "\n" + vCell + ".\n";
        if (bits & 1)
            text += "plate 0,0 bottom\n";
        if (bits & 2)
            text += "plate 0,0 right\n";
        if (bits & 4)
            text += "plate 0,1 bottom\n";
        if (bits & 8)
            text += "plate 1,0 right\n";
        AsciiBoard board(text);
        EXPECT_EQ(board.field.isSideCrossesPlate(0, 0, Side::RightBottom),
                  kDiagonalCrosses[bits] == 1)
            << "row " << bits;
    }
}

TEST(GravityGraphTest, ExtractingAnEdgeTwiceGivesBackOneReference) {
    AsciiBoard board(R"(
        a
        .
    )");
    CellEdge* edge = board.cell(0, 0)->outgoingFirst;
    ASSERT_NE(edge, nullptr);
    edge->addRef();
    edge->extract();
    EXPECT_FALSE(edge->isLinked());
    EXPECT_EQ(edge->refs(), 1);
    edge->extract();
    EXPECT_EQ(edge->refs(), 1);
    EXPECT_EQ(board.cell(0, 0)->outgoingFirst, nullptr);
    EXPECT_EQ(board.cell(1, 0)->ingoingFirst, nullptr);
    edge->removeRef();
}

TEST(GravityGraphTest, ALoopIsLoggedOnceAtTheCellClosingItAndEveryCellIsNumbered) {
    testing_support::LogCapture capture;
    AsciiBoard board(R"(
        a
        .
        .
        portal 2,0 bottom > 0,0 top
    )");
    board.field.toposort();
    std::vector<std::string> loops;
    for (const auto& line : capture.at("error")) {
        if (line.sender == "field")
            loops.push_back(line.text);
    }
    EXPECT_EQ(loops, std::vector<std::string>{"flow loop detected at (2, 0)"});
    EXPECT_EQ(board.cell(2, 0)->topoOrder, 0);
    EXPECT_EQ(board.cell(1, 0)->topoOrder, 1);
    EXPECT_EQ(board.cell(0, 0)->topoOrder, 2);
}

TEST(GravityGraphTest, NumberingALongChainNeedsNoDeepCallStack) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += ".\n";
    AsciiBoard board(text + "frame 0,0 0,0\n");
    board.field.toposort();
    EXPECT_EQ(board.cell(0, 0)->topoOrder, 19999);
    EXPECT_EQ(board.cell(19999, 0)->topoOrder, 0);
}

}  // namespace
