#include <gtest/gtest.h>

#include <algorithm>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Plays the board's first turn to its end in 500-tick steps; after each step the
// transcript gets the tick and the grid of incoming chips.
std::string play(AsciiBoard& board) {
    Match3Engine& engine = board.engine;
    for (int step = 0; step < 40; ++step) {
        const int32_t result = engine.simulate(engine.timestamp() + 500);
        std::string grid = board.dumpChips();
        for (char& c : grid)
            c = c == '\n' ? '/' : c;
        board.listener.mark("t=" + std::to_string(engine.timestamp()) + " " + grid);
        if (result == Match3Engine::SimulationCompleted)
            break;
    }
    return board.listener.text();
}

TEST(FlowSolverTest, AColumnFedFromTheTop) {
    // One pass starts both chips and a generated one; each arrives with the chip leaving the
    // cell it enters, so all three change cell and land together.
    AsciiBoard board(R"(
        a
        b
        .
        gen 0,0 top
    )");
    EXPECT_EQ(play(board),
              "8 onChipFalls(Chip#1, CellEdge#1)\n"
              "8 onChipFalls(Chip#2, CellEdge#2)\n"
              "10 onChipGenerated(Chip#3, CellEdge#3)\n"
              "4 onTimestamp(500)\n# t=500 f/a/b/\n"
              "4 onTimestamp(1000)\n# t=1000 f/a/b/\n"
              "4 onTimestamp(1412)\n"
              "204 onChipMoved(Chip#1, EngineCell#1, EngineCell#2)\n"
              "204 onChipMoved(Chip#2, EngineCell#3, EngineCell#1)\n"
              "204 onChipMoved(Chip#3, none, EngineCell#3)\n"
              "4 onTimestamp(1500)\n# t=1500 f/a/b/\n"
              "4 onTimestamp(2000)\n# t=2000 f/a/b/\n"
              "4 onTimestamp(2078)\n"
              "9 onChipFallEnds(Chip#1)\n"
              "9 onChipFallEnds(Chip#2)\n"
              "9 onChipFallEnds(Chip#3)\n"
              "3 onTurnEnds()\n# t=2078 f/a/b/\n");
}

TEST(FlowSolverTest, AnEmptyColumnFillsAndTheGeneratorHandsOnItsVelocity) {
    // The second generated chip starts at the tick the first one's fall ends, so it starts
    // with that chip's end velocity and keeps pace with it.
    AsciiBoard board(R"(
        .
        .
        gen 0,0 top
    )");
    const std::string transcript = play(board);
    EXPECT_EQ(transcript,
              "10 onChipGenerated(Chip#1, CellEdge#1)\n"
              "4 onTimestamp(500)\n"
              "# t=500 f/./\n"
              "4 onTimestamp(1000)\n"
              "# t=1000 f/./\n"
              "4 onTimestamp(1412)\n"
              "204 onChipMoved(Chip#1, none, EngineCell#1)\n"
              "4 onTimestamp(1500)\n"
              "# t=1500 f/./\n"
              "4 onTimestamp(2000)\n"
              "# t=2000 f/./\n"
              "4 onTimestamp(2078)\n"
              "9 onChipFallEnds(Chip#1)\n"
              "8 onChipFalls(Chip#1, CellEdge#2)\n"
              "10 onChipGenerated(Chip#2, CellEdge#1)\n"
              "4 onTimestamp(2500)\n"
              "# t=2500 f/f/\n"
              "4 onTimestamp(2625)\n"
              "204 onChipMoved(Chip#1, EngineCell#1, EngineCell#2)\n"
              "204 onChipMoved(Chip#2, none, EngineCell#1)\n"
              "4 onTimestamp(3000)\n"
              "# t=3000 f/f/\n"
              "4 onTimestamp(3114)\n"
              "9 onChipFallEnds(Chip#1)\n"
              "9 onChipFallEnds(Chip#2)\n"
              "3 onTurnEnds()\n"
              "# t=3114 f/f/\n");
}

TEST(FlowSolverTest, ADiagonalSlidePastABlockedCell) {
    AsciiBoard board(R"(
        a.
        #.
    )");
    EXPECT_EQ(board.dumpEdges(),
              "weak 0,0>1,1 rightbottom>lefttop order 10\n"
              "strong 0,1>1,1 bottom>top order 20\n");
    const std::string transcript = play(board);
    EXPECT_EQ(transcript,
              "8 onChipFalls(Chip#1, CellEdge#1)\n"
              "4 onTimestamp(500)\n"
              "# t=500 ../#a/\n"
              "4 onTimestamp(1000)\n"
              "# t=1000 ../#a/\n"
              "4 onTimestamp(1412)\n"
              "204 onChipMoved(Chip#1, EngineCell#1, EngineCell#2)\n"
              "4 onTimestamp(1500)\n"
              "# t=1500 ../#a/\n"
              "4 onTimestamp(2000)\n"
              "# t=2000 ../#a/\n"
              "4 onTimestamp(2078)\n"
              "9 onChipFallEnds(Chip#1)\n"
              "3 onTurnEnds()\n"
              "# t=2078 ../#a/\n");
}

TEST(FlowSolverTest, AStraightFeedShutsOffTheDiagonalIntoTheSameCell) {
    // (1,1) is fed straight from (0,1), which a generator keeps reachable: its reach is the
    // strong order 20, so the weak slide of the resting chip at (0,0) never fires.
    AsciiBoard board(R"(
        a.
        #.
        gen 0,1 top
    )");
    play(board);
    EXPECT_EQ(board.dumpChips(), "af\n#f\n");
    EXPECT_EQ(board.cell(1, 1)->reachType, EngineCell::REACH_SELF);
}

TEST(FlowSolverTest, ADiagonalFromOutsideTheFrameNeedsAStraightFeedFromItsSource) {
    // Row 0 lies outside the frame. (0,0) feeds the frame only diagonally; (0,1) feeds
    // (1,1) straight, so its diagonal into (1,2) may enter.
    AsciiBoard board(R"(
        ab-
        #..
        frame 1,0 1,2
    )");
    board.field.fullscan();
    CellEdge* lonely = board.cell(0, 0)->outgoingFirst;
    CellEdge* beside = board.cell(0, 1)->outgoingLast;
    ASSERT_EQ(lonely->type, &CellEdgeType::Weak);
    ASSERT_EQ(beside->target, board.cell(1, 2));
    EXPECT_FALSE(board.cell(0, 0)->strongEdge);
    EXPECT_TRUE(board.cell(0, 1)->strongEdge);
    EXPECT_TRUE(board.field.isWeakEdgeCross(*lonely));
    EXPECT_FALSE(board.field.isWeakEdgeCross(*beside));
    EXPECT_FALSE(lonely->isActive(board.field));
}

TEST(FlowSolverTest, ASourceWithoutReachValueIsABrokenNumbering) {
    AsciiBoard board(R"(
        a
        .
    )");
    board.field.toposort();
    board.cell(0, 0)->reachType = EngineCell::REACH_UNDEFINED;
    board.field.invalidateCell(*board.cell(1, 0));
    try {
        board.field.validateFlow();
        FAIL() << "no error";
    } catch (const EngineInternalError& e) {
        EXPECT_EQ(e.why(), "invalid toposort");
    }
}

TEST(FlowSolverTest, AChipTakesAPortalOnItsWayDown) {
    // Each fall ends at the tick the next begins, so the chip keeps its speed through the
    // portal and each cell takes less time.
    AsciiBoard board(R"(
        a-.
        .-.
        portal 1,0 bottom > 0,2 top
    )");
    const std::string transcript = play(board);
    EXPECT_EQ(transcript,
              "8 onChipFalls(Chip#1, CellEdge#1)\n"
              "4 onTimestamp(500)\n"
              "# t=500 .-./a-./\n"
              "4 onTimestamp(1000)\n"
              "# t=1000 .-./a-./\n"
              "4 onTimestamp(1412)\n"
              "204 onChipMoved(Chip#1, EngineCell#1, EngineCell#2)\n"
              "4 onTimestamp(1500)\n"
              "# t=1500 .-./a-./\n"
              "4 onTimestamp(2000)\n"
              "# t=2000 .-./a-./\n"
              "4 onTimestamp(2078)\n"
              "9 onChipFallEnds(Chip#1)\n"
              "8 onChipFalls(Chip#1, CellEdge#2)\n"
              "4 onTimestamp(2500)\n"
              "# t=2500 .-a/.-./\n"
              "4 onTimestamp(2625)\n"
              "204 onChipMoved(Chip#1, EngineCell#2, EngineCell#3)\n"
              "4 onTimestamp(3000)\n"
              "# t=3000 .-a/.-./\n"
              "4 onTimestamp(3114)\n"
              "9 onChipFallEnds(Chip#1)\n"
              "8 onChipFalls(Chip#1, CellEdge#3)\n"
              "4 onTimestamp(3500)\n"
              "# t=3500 .-./.-a/\n"
              "4 onTimestamp(3566)\n"
              "204 onChipMoved(Chip#1, EngineCell#3, EngineCell#4)\n"
              "4 onTimestamp(3993)\n"
              "9 onChipFallEnds(Chip#1)\n"
              "3 onTurnEnds()\n"
              "# t=3993 .-./.-a/\n");
}

TEST(FlowSolverTest, TheSameSeedTwiceGivesTheSameTranscript) {
    const char* text = R"(
        a.b.
        .cd.
        #..a
        ....
        gen 0,0 top
        gen 0,1 top
        gen 0,3 top
        portal 3,0 bottom > 0,2 top
    )";
    AsciiBoard first(text, 11);
    AsciiBoard second(text, 11);
    const std::string a = play(first);
    EXPECT_EQ(a, play(second));
    EXPECT_NE(a.find("onChipGenerated"), std::string::npos);
}

TEST(FlowSolverTest, AnEdgeWhoseKeyChangesInTheTreeIsMissedAndAddedTwice) {
    AsciiBoard board(R"(
        ...
        gen 0,0 top
        gen 0,1 top
        gen 0,2 top
    )");
    Field& field = board.field;
    std::vector<CellEdge*> edges;
    for (int32_t c = 0; c < 3; ++c)
        edges.push_back(board.cell(0, c)->ingoingFirst);
    std::sort(edges.begin(), edges.end(),
              [&](CellEdge* a, CellEdge* b) { return field.compareEdges(a, b) < 0; });
    Field::ReadyEdgeTree& tree = field.readyEdges();
    tree.clear();
    // Inserted in ascending order, the tree is a chain to the right.
    for (CellEdge* e : edges)
        tree.put(e, true);
    ASSERT_EQ(tree.getCount(), 3);
    // The last edge speeds up: it now compares first, so the descent turns left at the root
    // and never meets its node.
    GeneratorNode& fast =
        *field.generators().find(edges[2]->target->row, edges[2]->target->column, Side::Top);
    fast.sendOutgoingVelocity(field, 9000, field.engine().timestamp());
    tree.remove(edges[2]);
    EXPECT_EQ(tree.getCount(), 3);
    tree.put(edges[2], true);
    std::vector<CellEdge*> order;
    for (auto* node = tree.getFirst(); node; node = node->getNext())
        order.push_back(node->key);
    EXPECT_EQ(order, (std::vector<CellEdge*>{edges[2], edges[0], edges[1], edges[2]}));
    tree.clear();
}

}  // namespace

namespace {

TEST(FlowSolverTest, EdgeOnlyGeneratorsRunOnlyAtTheRimOfTheFrame) {
    // The frame is rows 1 to 2: the node on (1,0)'s top is fed from row 0, outside; the one
    // on (2,0)'s top is fed from (1,0), inside; the one on (0,1) has its cell outside.
    AsciiBoard board(R"(
        ..
        ..
        ..
        frame 1,0 2,1
        gen 1,0 top edgeonly
        gen 2,0 top edgeonly
        gen 0,1 left edgeonly
    )");
    board.field.fullscan();
    EXPECT_TRUE(board.field.generators().find(1, 0, Side::Top)->enabled);
    EXPECT_FALSE(board.field.generators().find(2, 0, Side::Top)->enabled);
    EXPECT_TRUE(board.field.generators().find(0, 1, Side::Left)->enabled);
}

}  // namespace

namespace {

// Notes where each fall goes, beside the plain transcript.
class FallPositions : public RecordingListener {
public:
    void onChipFalls(Chip* chip, CellEdge* edge) override {
        RecordingListener::onChipFalls(chip, edge);
        falls.push_back(
            std::to_string(edge->source->row) + "," + std::to_string(edge->source->column) + ">" +
            std::to_string(edge->target->row) + "," + std::to_string(edge->target->column));
    }
    std::vector<std::string> falls;
};

TEST(FlowSolverTest, TiedCandidatesFallInTheOrderOfTheirSourcesRandomOrderThenRowAndColumn) {
    AsciiBoard board(R"(
        aaa
        ...
    )");
    FallPositions positions;
    board.engine.setListener(&positions);
    board.cell(0, 0)->randomOrder = 3;
    board.cell(0, 1)->randomOrder = 9;
    board.cell(0, 2)->randomOrder = 3;
    board.field.fullscan();
    EXPECT_EQ(positions.falls, (std::vector<std::string>{"0,1>1,1", "0,0>1,0", "0,2>1,2"}));
    board.engine.setListener(&board.listener);
}

}  // namespace
