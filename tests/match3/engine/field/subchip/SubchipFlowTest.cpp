/*
 * Plays small boards of fake chips and checks how energycubes move down through a graph of nodes
 * and edges laid over the cells. The tests put cubes on a board directly or by a queued event, run
 * the engine to the end of the turn, then compare the recorded listener lines and the cells that
 * hold a cube. Others save and reload resting cubes, compare the graph after a rebind with one
 * built anew, and drive the number set and the flow controller by hand. The last one changes the
 * active frame in the middle of a fall and expects an internal error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/subchip/SubcellFlowQueue.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipEdge.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "match3/engine/field/subchip/SubchipRegistry.h"
#include "match3/engine/math/DragEquation.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

// The listener's fall and subchip lines with their ticks: "t=<tick> <line>".
std::vector<std::string> subchipLines(const RecordingListener& listener) {
    std::vector<std::string> out;
    // Lines recorded before the first onTimestamp count as tick 0.
    std::string tick = "0";
    for (const std::string& line : listener.lines()) {
        const size_t at = line.find("onTimestamp(");
        if (at != std::string::npos) {
            // The 12 skips "onTimestamp(" and the 13 also drops the closing bracket:
            // "onTimestamp(500)" has 16 characters, so 3 are taken from position 12, giving "500".
            tick = line.substr(at + 12, line.size() - at - 13);
            continue;
        }
        if (line.find("Subchip") != std::string::npos ||
            line.find("Energycube") != std::string::npos)
            out.push_back("t=" + tick + " " + line);
    }
    return out;
}

// Puts the cube straight into the cell instead of spreading it, so the log of such a board starts
// with the first fall and has no onEnergycubeSpreads line.
SubchipEnergycube* cubeAt(AsciiBoard& board, int32_t row, int32_t column) {
    SubchipEnergycube* cube = SubchipEnergycube::Make();
    board.cell(row, column)->putSubchip(cube);
    return cube;
}

// Advances in steps of 500 ticks from the current timestamp, at most 40 times, so a turn gets
// 20,000 ticks to complete. FAIL returns from this helper only; the calling test carries on with
// its own checks.
void playTurn(AsciiBoard& board) {
    for (int step = 0; step < 40; ++step) {
        if (board.engine.simulate(board.engine.timestamp() + 500) ==
            Match3Engine::SimulationCompleted)
            return;
    }
    FAIL() << "the turn did not end";
}

TEST(SubchipFlowTest, ACubeFallsUnderTheChipsCellByCellAndKeepsItsSpeed) {
    AsciiBoard board(R"(
        x
        x
        x
    )",
                     7, AsciiBoard::FakeChips());
    SubchipEnergycube* cube = cubeAt(board, 0, 0);
    const DragEquation& drag = gameConstants().ChipFallDragEq;
    // The cube starts from rest, hence the speed of 0. The sample gives the length of the fall in
    // t, its halfway tick in half_t and its end speed in v.
    DragEqSample first;
    drag.sample(0, first);
    // The second fall starts at the tick the first one ends, so it starts at its end speed.
    DragEqSample second;
    drag.sample(first.v, second);
    std::vector<int32_t> ticks;
    std::vector<const EngineCell*> holders;
    // A cube changes cells halfway through a fall, not at its end. The three ticks are the last
    // one in row 0, the first one in row 1 and the first one in row 2.
    for (int32_t t : {first.half_t - 1, first.half_t, first.t + second.half_t}) {
        // The tick passed to simulate is not itself played, hence the + 1: simulate(half_t) still
        // finds the cube in row 0, and simulate(half_t + 1) finds it in row 1.
        board.engine.simulate(t + 1);
        holders.push_back(cube->currentCell() ? cube->currentCell()->fieldCell : nullptr);
    }
    playTurn(board);
    const std::string e1 = std::to_string(first.t);
    const std::string e2 = std::to_string(first.t + second.t);
    // The end of the first fall and the start of the second share tick e1, with the end logged
    // first. A pause between the cells would show up here as a later tick.
    EXPECT_EQ(subchipLines(board.listener),
              (std::vector<std::string>{
                  "t=0 121 onSubchipFalls(Subchip#1, SubchipEdge#1)",
                  "t=" + e1 + " 122 onSubchipFallEnds(Subchip#1)",
                  "t=" + e1 + " 121 onSubchipFalls(Subchip#1, SubchipEdge#2)",
                  "t=" + e2 + " 122 onSubchipFallEnds(Subchip#1)",
              }));
    EXPECT_EQ(holders, (std::vector<const EngineCell*>{board.cell(0, 0), board.cell(1, 0),
                                                       board.cell(2, 0)}));
    EXPECT_EQ(board.cell(2, 0)->subchip, cube);
    EXPECT_EQ(board.cell(0, 0)->subchip, nullptr);
    // Both speeds stay on the cube after it has come to rest and describe its last fall.
    EXPECT_EQ(cube->velocityBegin, first.v);
    EXPECT_EQ(cube->velocityEnd, second.v);
}

TEST(SubchipFlowTest, ACubeFallingIntoANodeStillBeingLeftNeverOvertakesTheLeavingOne) {
    AsciiBoard board(R"(
        x
        x
        x
    )",
                     7, AsciiBoard::FakeChips());
    SubchipEnergycube* upper = cubeAt(board, 0, 0);
    SubchipEnergycube* lower = cubeAt(board, 1, 0);
    board.engine.simulate(1);
    // The lower cube falls first; the upper one then enters the node the lower is leaving.
    EXPECT_EQ(subchipLines(board.listener),
              (std::vector<std::string>{"t=0 121 onSubchipFalls(Subchip#1, SubchipEdge#1)",
                                        "t=0 121 onSubchipFalls(Subchip#2, SubchipEdge#2)"}));
    EXPECT_EQ(lower->targetCell->fieldCell, board.cell(2, 0));
    EXPECT_EQ(upper->targetCell->fieldCell, board.cell(1, 0));
    // The middle node is in use twice at this moment: the lower cube is its outgoing one while the
    // upper cube already has it as its target.
    EXPECT_EQ(board.cell(1, 0)->subchipCell->outgoing, lower);
    // Equal times are the tightest case allowed. Both cubes cross into their next cells on the
    // same tick, so the upper one arrives just as the lower one leaves.
    EXPECT_EQ(upper->changeCellTimestamp, lower->changeCellTimestamp);
    EXPECT_EQ(upper->fallEndTimestamp, lower->fallEndTimestamp);
    EXPECT_EQ(upper->velocityEnd, lower->velocityEnd);
    playTurn(board);
    EXPECT_EQ(board.cell(2, 0)->subchip, lower);
    EXPECT_EQ(board.cell(1, 0)->subchip, upper);
    EXPECT_EQ(board.cell(0, 0)->subchip, nullptr);
}

// A cube spread at tick 1 into the top of a column of three; the middle cell is set up first.
struct PassCase {
    const char* name;
    void (*setup)(AsciiBoard& board);
    // The row that holds the cube when the turn is over; the other two rows must be empty.
    int32_t restRow;
    // The tick of the first fall line, or -1 when the cube must not fall at all.
    int32_t firstFall;
};

FakeChip& middleChip(AsciiBoard& board) {
    // The cast is unchecked, so this works only on boards built with FakeChips() and with a chip
    // at 1,0.
    return static_cast<FakeChip&>(*board.cell(1, 0)->currentChip);
}

TEST(SubchipFlowTest, WhatStopsACubeAndWhatLetsItThrough) {
    // A chip that holds subchips and a disabled cell stop the cube for good, so it stays in row 0.
    // Locks merely delay it: one of 3000 ticks set at tick 1 runs out at 3001, and then the cube
    // falls to row 2. Locking the node it stands on delays it just as locking the one below does.
    const PassCase cases[] = {
        {"a plain chip", [](AsciiBoard&) {}, 2, 1},
        {"a chip that holds subchips", [](AsciiBoard& b) { middleChip(b).holdsSubchip = true; }, 0,
         -1},
        // A character chip is a solidifier but does not hold subchips.
        {"a solidifier", [](AsciiBoard& b) { middleChip(b).solid = true; }, 2, 1},
        {"a cell lock", [](AsciiBoard& b) { b.field.lockCell(*b.cell(1, 0), 3000); }, 2, 3001},
        {"a lock of the middle node",
         [](AsciiBoard& b) { b.field.lockSubchipCell(*b.cell(1, 0), 3000); }, 2, 3001},
        {"a lock of its own node",
         [](AsciiBoard& b) { b.field.lockSubchipCell(*b.cell(0, 0), 3000); }, 2, 3001},
        {"a disabled cell", [](AsciiBoard& b) { b.cell(1, 0)->disabled = true; }, 0, -1},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(c.name);
        AsciiBoard board(R"(
            x
            x
            x
        )",
                         7, AsciiBoard::FakeChips());
        board.engine.queueEvent(
            1, TestEvent::Make(nullptr, "spread", Event::LAYER_NORMAL, true, [&](Match3Engine&) {
                // The obstacle is set up before the cube is spread, within the same event, so the
                // flow cannot move the cube past the middle cell beforehand.
                c.setup(board);
                EXPECT_TRUE(board.field.spreadEnergycube(*board.cell(0, 0)));
            }));
        playTurn(board);
        const std::vector<std::string> lines = subchipLines(board.listener);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0],
                  "t=1 120 onEnergycubeSpreads(EngineCell#1, SubchipEnergycube#1, false)");
        if (c.firstFall < 0) {
            // The spread is the one line left by a cube that never falls.
            EXPECT_EQ(lines.size(), 1u);
        } else {
            ASSERT_GE(lines.size(), 2u);
            // The text up to the first space is the tick: "t=3001 121 onSubchipFalls(...)" gives
            // "t=3001".
            EXPECT_EQ(lines[1].substr(0, lines[1].find(' ')), "t=" + std::to_string(c.firstFall));
        }
        for (int32_t r = 0; r < 3; ++r) {
            EXPECT_EQ(board.cell(r, 0)->subchip != nullptr, r == c.restRow) << r;
        }
    }
}

TEST(SubchipFlowTest, ACubeIsSpreadOnlyIntoACellOfTheLayerThatHoldsAndExpectsNone) {
    AsciiBoard board(R"(
        x x
        x -
        frame 0,0 1,0
    )",
                     7, AsciiBoard::FakeChips());
    EXPECT_FALSE(board.field.spreadEnergycube(*board.cell(0, 1))) << "outside the active frame";
    cubeAt(board, 1, 0);
    EXPECT_FALSE(board.field.spreadEnergycube(*board.cell(1, 0))) << "holds one";
    board.cell(0, 0)->subchipCell->incoming = board.cell(1, 0)->subchip;
    EXPECT_FALSE(board.field.spreadEnergycube(*board.cell(0, 0))) << "expects one";
    // The hand-set incoming must be cleared again, otherwise the next refusal would prove nothing
    // about jam and the final spread would fail.
    board.cell(0, 0)->subchipCell->incoming = nullptr;
    static_cast<FakeChip*>(board.cell(0, 0)->currentChip)->jamTransparent = false;
    EXPECT_FALSE(board.field.trySpreadEnergycube(*board.cell(0, 0)))
        << "a cell that refuses jam refuses cubes";
    // The chip still refuses jam here, yet the spread succeeds: trySpreadEnergycube looks at jam
    // and spreadEnergycube does not.
    EXPECT_TRUE(board.field.spreadEnergycube(*board.cell(0, 0)));
    EXPECT_TRUE(board.cell(0, 0)->subchip->isEnergycube());
}

// The cells' subchips as a snapshot keeps them: an object per active cell, holding the
// cell's "subchip" when it has one.
std::string cellKey(const EngineCell& cell) {
    // The underscore keeps positions such as 1,11 and 11,1 apart.
    return "cell" + std::to_string(cell.row) + "_" + std::to_string(cell.column);
}

kestrel::ByteArray saveSubchips(AsciiBoard& board) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    for (const EngineCell* cell : board.field.activeCells) {
        // Empty cells get an object too, so that loadSubchips can open one for each active cell
        // without knowing which of them held a cube.
        store.storeObjectBegin(cellKey(*cell));
        if (cell->subchip)
            engine::SubchipRegistry::Save(*cell->subchip, store);
        store.storeObjectEnd();
    }
    store.finalize();
    return buffer;
}

void loadSubchips(AsciiBoard& board, kestrel::ByteArray& buffer) {
    // Reading has to start at the first byte, wherever the buffer's position was left.
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    for (EngineCell* cell : board.field.activeCells) {
        // On failure this leaves the helper but not the test, and the remaining cells stay without
        // their cubes.
        ASSERT_TRUE(reader.beginReadObject(cellKey(*cell)));
        // Load gives null for a cell that was saved without a subchip, and that cell is left as it
        // is.
        if (Subchip* subchip = engine::SubchipRegistry::Load(board.engine, reader))
            cell->putSubchip(subchip);
        reader.endReadObject();
    }
    reader.finalize();
}

// Two columns with a hole column between (no diagonal falls); the chip at 2,0 holds subchips,
// until tick 1 of the board's turn when `release` is set.
struct HeldBoard {
    explicit HeldBoard(bool release)
        : board(R"(
            x - x
            x - x
            x - x
            x - x
        )",
                7, AsciiBoard::FakeChips()) {
        static_cast<FakeChip&>(*board.cell(2, 0)->currentChip).holdsSubchip = true;
        if (!release)
            return;
        // The event captures this, so a board made with release set must stay where it was
        // constructed until the event has run.
        board.engine.queueEvent(
            1,
            TestEvent::Make(nullptr, "release", Event::LAYER_NORMAL, true, [this](Match3Engine&) {
                static_cast<FakeChip&>(*board.cell(2, 0)->currentChip).holdsSubchip = false;
                // Clearing the flag is a plain write that the field does not notice. Invalidating
                // the cell makes the flow look at it again.
                board.field.invalidateCell(*board.cell(2, 0));
            }));
    }
    // Lists the cells in the order of activeCells, which the expected vectors in the test below
    // have to follow.
    std::vector<const EngineCell*> holders() const {
        std::vector<const EngineCell*> out;
        for (const EngineCell* cell : board.field.activeCells) {
            if (cell->subchip)
                out.push_back(cell);
        }
        return out;
    }
    AsciiBoard board;
};

TEST(SubchipFlowTest, CubesSavedAtRestAreReadIntoAFreshBoardAndFlowOnAsTheOriginalsWould) {
    // Without a release the left cube stops at 1,0, above the chip that holds subchips, while the
    // right one falls through to 3,2. The snapshot therefore has one cube that can still move and
    // one that is finished.
    HeldBoard saved(false);
    cubeAt(saved.board, 0, 0);
    cubeAt(saved.board, 0, 2);
    playTurn(saved.board);
    ASSERT_EQ(saved.holders(),
              (std::vector<const EngineCell*>{saved.board.cell(1, 0), saved.board.cell(3, 2)}));
    kestrel::ByteArray bytes = saveSubchips(saved.board);

    HeldBoard restored(true);
    loadSubchips(restored.board, bytes);
    for (const EngineCell* cell : restored.holders()) {
        ASSERT_NE(cell->subchipCell, nullptr);
        // A cube at rest is still its node's incoming one. A cube that was only put into the cell
        // without this link would be missing from the flow.
        EXPECT_EQ(cell->subchipCell->incoming, cell->subchip) << "bound to its node";
        EXPECT_TRUE(cell->subchip->isEnergycube());
        EXPECT_FALSE(cell->subchip->isFalling());
    }
    EXPECT_EQ(saveSubchips(restored.board), bytes) << "what is read saves the same";

    // The same board built with its cubes in place plays the same flow.
    HeldBoard built(true);
    // The cubes go where the saved ones came to rest, not where they started.
    cubeAt(built.board, 1, 0);
    cubeAt(built.board, 3, 2);
    playTurn(restored.board);
    playTurn(built.board);
    const std::vector<std::string> lines = subchipLines(restored.board.listener);
    EXPECT_EQ(lines, subchipLines(built.board.listener));
    ASSERT_FALSE(lines.empty());
    // At tick 0 the chip at 2,0 still holds subchips, so the first fall can come no earlier than
    // the release at tick 1.
    EXPECT_EQ(lines[0].substr(0, lines[0].find(' ')), "t=1") << "it falls once released";
    EXPECT_EQ(restored.holders(), (std::vector<const EngineCell*>{restored.board.cell(3, 0),
                                                                  restored.board.cell(3, 2)}));
}

// Every node's edges as "row,column>row,column" in list order, outgoing then incoming, and the
// cell each node's incoming subchip stands in.
std::vector<std::string> flowShape(Field& field) {
    const auto at = [](const SubchipCell* node) {
        return std::to_string(node->row()) + "," + std::to_string(node->column());
    };
    std::vector<std::string> out;
    for (const SubchipCell* node : field.subchipFlow().cells()) {
        std::string line = at(node) + (node->incoming ? " cube:" : " -:");
        // Edges are written by position and not by pointer, so the shapes of two separate boards
        // can be compared, and a different order in an edge list shows as a difference.
        for (const SubchipEdge* e = node->outgoingEdge; e; e = e->nextOutgoing)
            line += " out " + at(e->source) + ">" + at(e->target);
        for (const SubchipEdge* e = node->incomingEdge; e; e = e->nextIncoming)
            line += " in " + at(e->source) + ">" + at(e->target);
        out.push_back(line);
    }
    return out;
}

TEST(SubchipFlowTest, ATurnOnTheSameFrameKeepsTheNodesAndTheirEdgesAsARebuildWouldMakeThem) {
    const char* layout = R"(
        xxx
        x-x
        xxx
    )";
    AsciiBoard board(layout, 7, AsciiBoard::FakeChips());
    cubeAt(board, 0, 1);
    board.field.subchipFlow().rebind();
    // Copies the pointers, so that the comparison after the second rebind shows whether the same
    // node objects are still in use.
    const std::vector<SubchipCell*> nodes = board.field.subchipFlow().cells();
    const std::vector<std::string> shape = flowShape(board.field);
    board.field.subchipFlow().rebind();
    EXPECT_EQ(board.field.subchipFlow().cells(), nodes) << "the nodes are kept";
    EXPECT_EQ(flowShape(board.field), shape);
    EXPECT_EQ(board.cell(0, 1)->subchipCell->incoming, board.cell(0, 1)->subchip);

    AsciiBoard fresh(layout, 7, AsciiBoard::FakeChips());
    cubeAt(fresh, 0, 1);
    // The reset makes the following rebind start from nothing, which gives the reference for the
    // board whose nodes were kept.
    fresh.field.subchipFlow().reset();
    fresh.field.subchipFlow().rebind();
    EXPECT_EQ(flowShape(fresh.field), shape) << "a rebuild makes the same";

    // A smaller frame is built anew, with the edges of its own cells only.
    board.field.setActiveFrame(0, 0, 1, 2);
    // Both boards get the new frame, one coming from kept nodes and the other from rebuilt ones,
    // and must end up with the same graph.
    fresh.field.setActiveFrame(0, 0, 1, 2);
    EXPECT_EQ(board.field.subchipFlow().cells().size(), 6u);
    EXPECT_EQ(flowShape(board.field), flowShape(fresh.field));
    board.field.subchipFlow().rebind();
    EXPECT_EQ(flowShape(board.field), flowShape(fresh.field));
}

TEST(SubchipFlowTest, TheNumberSetHandsItsNodesOutFromTheHighestNumberDownEachOnce) {
    // Numbers on both sides of a word and of a group of words, added out of order.
    const std::vector<size_t> numbers = {70, 3, 5000, 64, 0, 4095, 63, 4096};
    // The set holds pointers into this vector, so it gets its full size at once and must not grow
    // later.
    std::vector<SubchipCell> nodes(numbers.size());
    SubcellNumberSet set;
    for (size_t i = 0; i < numbers.size(); ++i)
        EXPECT_TRUE(set.add(numbers[i], &nodes[i])) << numbers[i];
    // The refused add must not replace the holder either: nodes[0] stands in the place of 70
    // below, and nodes[1] appears once, for 3.
    EXPECT_FALSE(set.add(70, &nodes[1])) << "a number is held once";
    std::vector<SubchipCell*> taken;
    set.takeDescending([&](SubchipCell* node) { taken.push_back(node); });
    // nodes[i] carries numbers[i], so this list reads 5000, 4096, 4095, 70, 64, 63, 3, 0.
    const std::vector<SubchipCell*> expected = {&nodes[2], &nodes[7], &nodes[5], &nodes[0],
                                                &nodes[3], &nodes[6], &nodes[1], &nodes[4]};
    EXPECT_EQ(taken, expected);
    taken.clear();
    set.takeDescending([&](SubchipCell* node) { taken.push_back(node); });
    EXPECT_TRUE(taken.empty()) << "taking empties the set";

    EXPECT_TRUE(set.add(70, &nodes[0])) << "a number taken out is free again";
    EXPECT_TRUE(set.add(5000, &nodes[2]));
    // The room has to grow while 70 and 5000 are held, and neither may be lost: 9000, 5000 and 70
    // come out.
    EXPECT_TRUE(set.add(9000, &nodes[3])) << "beyond the room so far";
    set.takeDescending([&](SubchipCell* node) { taken.push_back(node); });
    EXPECT_EQ(taken, (std::vector<SubchipCell*>{&nodes[3], &nodes[2], &nodes[0]}));
}

// Without a subchip the pass touches around its nodes in the order the heap would hand them out
// had it taken every node in the order they came: the numbers' order when no two are equal,
// the heap's own otherwise (a number held twice, none, or numbers changed after the listing).
TEST(SubchipFlowTest, TheNodesAreTouchedAroundInTheHeapsOrder) {
    struct Case {
        const char* name;
        std::vector<int32_t> numbers;     // by position, row by row
        std::vector<int32_t> listed;      // positions in the order they are invalidated
        std::vector<int32_t> renumbered;  // after the first three listed, if not empty
    };
    // The first case lists position 4 twice. In the second, positions 0 and 12 share the number 5
    // and both are listed. In the third, position 7 has the number -1. In the last, positions 2, 6
    // and 9 are listed under the old numbers, 0 and 12 under the new ones.
    const std::vector<Case> cases = {
        {"distinct numbers",
         {5, 11, 2, 7, 0, 9, 3, 12, 10, 1, 8, 4, 6},
         {4, 0, 9, 1, 4, 6, 12},
         {}},
        {"a number held twice",
         {5, 11, 2, 7, 0, 9, 3, 12, 10, 1, 8, 4, 5},
         {3, 0, 5, 12, 8, 0},
         {}},
        {"a cell not numbered", {5, 11, 2, 7, 0, 9, 3, -1, 10, 1, 8, 4, 6}, {2, 7, 10, 1}, {}},
        {"numbered again",
         {5, 11, 2, 7, 0, 9, 3, 12, 10, 1, 8, 4, 6},
         {2, 6, 9, 0, 12},
         {6, 0, 11, 1, 7, 2, 12, 8, 3, 9, 4, 10, 5}},
    };
    const char* layout = R"(
        xxx
        x-x
        xxx
        xxx
        x-x
    )";
    for (const Case& c : cases) {
        AsciiBoard board(layout, 7, AsciiBoard::FakeChips());
        SubchipFlowController& flow = board.field.subchipFlow();
        // Works off whatever setting up the board has listed, so that the pass measured below
        // starts with an empty list.
        flow.fall();
        std::vector<EngineCell*> cells;
        // Holes have no cell and are skipped, so positions count real cells: 3 is the cell at 1,0,
        // 4 is the one at 1,2 and 12 is the one at 4,2.
        for (int32_t r = 0; r < 5; ++r) {
            for (int32_t col = 0; col < 3; ++col) {
                if (EngineCell* cell = board.cell(r, col))
                    cells.push_back(cell);
            }
        }
        ASSERT_EQ(cells.size(), c.numbers.size());
        // Writes topoOrder directly, without telling the flow.
        const auto number = [&](const std::vector<int32_t>& numbers) {
            for (size_t i = 0; i < cells.size(); ++i)
                cells[i]->topoOrder = numbers[i];
        };
        // The model: a heap given every node.
        SubcellFlowQueue heap;
        number(c.numbers);
        for (size_t i = 0; i < c.listed.size(); ++i) {
            // The model renumbers with three nodes already in the heap. They keep the places they
            // took under the old numbers until later operations move them.
            if (i == 3 && !c.renumbered.empty())
                number(c.renumbered);
            heap.add(cells[static_cast<size_t>(c.listed[i])]->subchipCell);
        }
        std::vector<EngineCell*> expected;
        // Keeps the first touch of a cell and ignores holes and positions outside the active
        // frame, for which getActiveCell gives null.
        const auto touch = [&](int32_t r, int32_t col) {
            EngineCell* cell = board.field.getActiveCell(r, col);
            if (cell && std::find(expected.begin(), expected.end(), cell) == expected.end())
                expected.push_back(cell);
        };
        // Runs the heap empty before the flow is handed the same node objects.
        while (SubchipCell* node = heap.removeMin()) {
            // The order matters, because the first touch decides a cell's place: the node itself,
            // then below, right, above and left.
            touch(node->row(), node->column());
            touch(node->row() + 1, node->column());
            touch(node->row(), node->column() + 1);
            touch(node->row() - 1, node->column());
            touch(node->row(), node->column() - 1);
        }

        // Goes back to the starting numbers, since the model may have left the renumbered ones on
        // the cells.
        number(c.numbers);
        // Earlier passes may have left cells in the list, so the comparison covers just those
        // appended from here on.
        const size_t before = board.field.touchedCells().size();
        for (size_t i = 0; i < c.listed.size(); ++i) {
            if (i == 3 && !c.renumbered.empty()) {
                // Has to come before the numbers change, while the nodes listed so far can still
                // be ordered by the numbers they were listed under.
                flow.beforeRenumbering();
                number(c.renumbered);
            }
            flow.invalidateCell(cells[static_cast<size_t>(c.listed[i])]->subchipCell);
        }
        EXPECT_TRUE(flow.hasInvalidatedCells()) << c.name;
        flow.fall();
        EXPECT_FALSE(flow.hasInvalidatedCells()) << c.name;
        const std::vector<EngineCell*>& touched = board.field.touchedCells();
        EXPECT_EQ(std::vector<EngineCell*>(touched.begin() + static_cast<std::ptrdiff_t>(before),
                                           touched.end()),
                  expected)
            << c.name;
        // A queueIndex of -1 means that the node is in no list; a leftover index would make a
        // later invalidation take it for listed.
        for (const SubchipCell* node : flow.cells())
            EXPECT_EQ(node->queueIndex, -1) << c.name << " every node left the list";
    }
}

TEST(SubchipFlowTest, AFrameChangeWhileACubeFallsIsAnInternalError) {
    AsciiBoard board(R"(
        x
        x
    )",
                     7, AsciiBoard::FakeChips());
    cubeAt(board, 0, 0);
    // The fall starts at tick 0 and must still be under way at tick 100, or the frame change would
    // be accepted.
    board.engine.queueEvent(
        100, TestEvent::Make(nullptr, "frame", Event::LAYER_NORMAL, true,
                             [&](Match3Engine&) { board.field.setActiveFrame(0, 0, 1, 0); }));
    // The error leaves the event's handler and passes through simulate, so it is caught here,
    // where its code and its reason can both be checked.
    try {
        board.engine.simulate(200);
        ADD_FAILURE() << "the frame changed under a falling cube";
    } catch (const EngineInternalError& e) {
        EXPECT_EQ(e.code(), "assertion_failed");
        EXPECT_EQ(e.why(), "subchip must not fall when the active frame changes");
    }
}

}  // namespace
