/*
 * Flies arrows over small boards made from rows of dots and checks which cells and borders they
 * report, on which ticks and with which hit tag. Expected ticks are sums of samples from the same
 * drag table the engine uses, so a new configuration moves both sides together. A flight test adds
 * one arrow to a board's field, then either simulates to one tick past a step and inspects the
 * live trigger, or runs the engine out and compares the transcript. The helpers filter that
 * transcript, whose lines are matched by their leading number and exact text.
 */
#include "match3/engine/trigger/ArrowTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Ticks that step k of a flight takes, counted from 0; the end of step k is the sum of samples 0
// to k.
int32_t sample(int32_t k) {
    return gameConstants().LineArrowDragEq.getSample(k);
}

std::string tickLine(int32_t t) {
    return "4 onTimestamp(" + std::to_string(t) + ")";
}

// The transcript lines from the arrow and the ticks they fell on.
std::vector<std::string> arrowLines(const AsciiBoard& board) {
    // A tick line stands before the reports that fell on it, so comparing the list checks timing
    // as well as order.
    std::vector<std::string> out;
    for (const std::string& line : board.listener.lines())
        if (line.find("Arrow") != std::string::npos || line.rfind("4 onTimestamp", 0) == 0 ||
            line == "30 onArrowPropagateEnd()" || line == "32 onArrowPropagateBorderEnd()")
            out.push_back(line);
    return out;
}

void runAll(AsciiBoard& board) {
    // At most 20 rounds of 100000 ticks, so an engine that never completes cannot hang the test.
    for (int i = 0; i < 20 && board.engine.simulate(board.engine.timestamp() + 100000) !=
                                  Match3Engine::SimulationCompleted;
         ++i) {
    }
}

// A cover that takes an arrow whole: it consumes every hit reaching it.
class ConsumingCover : public FakeCover {
public:
    ConsumingCover() : FakeCover(1) {}
    void preHit(HitQueue& queue, EngineCell&, HitSource&) override { queue.resolveHitConsume(); }
};

// The arrow's cell reports, disarm and decay, without the tick lines.
std::vector<std::string> reportsOf(const AsciiBoard& board) {
    // The 30 lines go too, as they only close a 29. The blank in each prefix keeps "4 " from
    // matching longer numbers that start with 4.
    std::vector<std::string> out;
    for (const std::string& line : arrowLines(board))
        if (line.rfind("4 ", 0) != 0 && line.rfind("30 ", 0) != 0)
            out.push_back(line);
    return out;
}

TEST(ArrowTriggerTest, TheGameConfigurationGivesTheStepTimes) {
    // The board's engine runs on the game's constants, so its step table is the one tested.
    AsciiBoard board("...");
    // 70 runs beyond index 63, so the clamped samples are compared as well.
    for (int32_t k = 0; k < 70; ++k)
        EXPECT_EQ(board.field.constants().LineArrowDragEq.getSample(k), sample(k));
    EXPECT_GT(sample(0), sample(10)) << "arrows speed up";
    EXPECT_EQ(sample(63), sample(64)) << "steps past the table take the last sample";
    // Three columns cost three steps, because the step that leaves the frame counts: from column 0
    // into 1, into 2, then out at 3.
    EXPECT_EQ(ArrowTrigger::ComputeMaxFlightTime(board.field), sample(0) + sample(1) + sample(2));
}

TEST(ArrowTriggerTest, ANormalArrowHitsBordersAtMidStepAndCellsAtStepEnds) {
    AsciiBoard board("...");
    Field& field = board.field;
    // The last of these borders lies on the frame's edge, beyond which there is no cell.
    for (int32_t c = 0; c < 3; ++c)
        field.borderSet.makeBorder(0, c, Side::Right);
    ArrowTrigger* arrow =
        ArrowTrigger::Make(board.cell(0, 0), 0, Side::Right, ArrowTrigger::Normal, 7, false, 0);
    field.addTrigger(arrow);
    EXPECT_EQ(field.runningTriggers().size(), 1u);
    runAll(board);
    EXPECT_TRUE(field.runningTriggers().empty());

    // Steps into (0,1), (0,2), then out of the frame at (0,3), where it ends.
    const int32_t e1 = sample(0), e2 = e1 + sample(1), e3 = e2 + sample(2);
    // A border is hit halfway through the step that crosses it, rounded down. With steps of 10, 8
    // and 6 ticks, say, the ends are 10, 18 and 24 and the border hits fall at 5, 14 and 21.
    const int32_t m1 = e1 / 2, m2 = (e1 + e2) / 2, m3 = (e2 + e3) / 2;
    // A step of no length would put border and cell on the same tick, and the separate tick lines
    // expected below could not match.
    ASSERT_LT(m1, e1);
    ASSERT_LT(m2, e2);
    const std::vector<std::string> expected = {
        tickLine(m1),
        "31 onArrowPropagateBorderBegin(ArrowTrigger#1, EngineBorder#1)",
        "32 onArrowPropagateBorderEnd()",
        tickLine(e1),
        "29 onArrowPropagateBegin(ArrowTrigger#1, EngineCell#1)",
        "30 onArrowPropagateEnd()",
        tickLine(m2),
        "31 onArrowPropagateBorderBegin(ArrowTrigger#1, EngineBorder#2)",
        "32 onArrowPropagateBorderEnd()",
        tickLine(e2),
        "29 onArrowPropagateBegin(ArrowTrigger#1, EngineCell#2)",
        "30 onArrowPropagateEnd()",
        tickLine(m3),
        // The frame's right edge still counts as an active border.
        "31 onArrowPropagateBorderBegin(ArrowTrigger#1, EngineBorder#3)",
        "32 onArrowPropagateBorderEnd()",
        tickLine(e3),
        "29 onArrowPropagateBegin(ArrowTrigger#1, none)",
        "30 onArrowPropagateEnd()",
        "33 onArrowDecays(ArrowTrigger#1)",
    };
    // No tick line is filtered out, so equality also shows that the engine reported no other tick
    // during the run.
    EXPECT_EQ(arrowLines(board), expected);
}

TEST(ArrowTriggerTest, LargeArrowLanesLieBesideTheFlight) {
    // For each side: the centre, lane 2 and lane 4 cells after the first step from the middle
    // of a 5x5 board.
    struct Case {
        const Side* side;
        int32_t centre[2], lane2[2], lane4[2];
    };
    // Rows grow downwards, so lane 2 is on the right hand of the flight and lane 4 on the left:
    // flying Right into column 3, lane 2 is row 3 and lane 4 is row 1.
    const Case cases[] = {
        {&Side::Left, {2, 1}, {1, 1}, {3, 1}},
        {&Side::Right, {2, 3}, {3, 3}, {1, 3}},
        {&Side::Top, {1, 2}, {1, 3}, {1, 1}},
        {&Side::Bottom, {3, 2}, {3, 1}, {3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side->id));
        AsciiBoard board(".....\n.....\n.....\n.....\n.....");
        ArrowTrigger* arrow =
            ArrowTrigger::Make(board.cell(2, 2), 0, *c.side, ArrowTrigger::Large, 5, false, 0);
        board.field.addTrigger(arrow);
        EXPECT_TRUE(arrow->isLarge());
        // 7 is 1 + 2 + 4: the centre and both side lanes are live.
        EXPECT_EQ(arrow->activeMask, 7);
        // simulate stops short of the tick it is given, so the + 1 lets the events at the step's
        // end run.
        board.engine.simulate(sample(0) + 1);
        const std::vector<EngineCell*> watched = {board.cell(c.centre[0], c.centre[1]),
                                                  board.cell(c.lane2[0], c.lane2[1]),
                                                  board.cell(c.lane4[0], c.lane4[1])};
        // The order matters here: centre, lane 2, lane 4.
        EXPECT_EQ(arrow->wave->cells(), watched);
        EXPECT_EQ(arrow->travelsCount, 2) << "the second step is planned";
        runAll(board);
    }
}

TEST(ArrowTriggerTest, EachLaneHitsWithItsOwnTag) {
    AsciiBoard board("...\n...\n...");
    // One border per row, so that all three lanes have something to hit halfway through the first
    // step.
    for (int32_t r = 0; r < 3; ++r)
        board.field.borderSet.makeBorder(r, 0, Side::Right);
    ArrowTrigger* arrow =
        ArrowTrigger::Make(board.cell(1, 0), 0, Side::Right, ArrowTrigger::Large, 5, false, 0);
    // Both side tags start as the tag passed to Make.
    EXPECT_EQ(arrow->tag_left, 5);
    EXPECT_EQ(arrow->tag_right, 5);
    board.field.addTrigger(arrow);
    // Side tags may change after adding, before the first step ends.
    arrow->tag_left = 8;
    arrow->tag_right = 9;
    board.engine.simulate(sample(0) / 2 + 1);
    // The lanes share one hit source, so its tag is that of the last lane to hit. Here that is
    // lane 4, which carries tag_right.
    EXPECT_EQ(arrow->hitSource->tag, 9) << "borders: centre, lane 2, then lane 4";
    board.engine.simulate(sample(0) + 1);
    EXPECT_EQ(arrow->hitSource->tag, 9);
    // With lane 4 stopped, lane 2 hits last and leaves tag_left, 8. A hit by the stopped lane
    // would leave 11, which is why tag_right changes first.
    arrow->tag_right = 11;
    arrow->activeMask &= ~ArrowTrigger::MaskBottomBit;
    board.engine.simulate(sample(0) + sample(1) + 1);
    EXPECT_EQ(arrow->hitSource->tag, 8) << "a stopped lane hits nothing";
    runAll(board);
}

TEST(ArrowTriggerTest, AnArrowWithNoLiveLaneIsDisarmedOnceAndFliesOn) {
    AsciiBoard board("....");
    ArrowTrigger* arrow =
        ArrowTrigger::Make(board.cell(0, 0), 0, Side::Right, ArrowTrigger::Normal, 1, false, 0);
    board.field.addTrigger(arrow);
    // Cleared before the first step, so no cell is ever reported, not even the final "none" on
    // leaving the frame.
    arrow->activeMask = 0;
    runAll(board);
    std::vector<std::string> reports;
    for (const std::string& line : arrowLines(board))
        if (line.rfind("4 ", 0) != 0)
            reports.push_back(line);
    // Four steps on four columns: into columns 1, 2 and 3, then out at 4.
    const int32_t end = sample(0) + sample(1) + sample(2) + sample(3);
    EXPECT_EQ(reports, (std::vector<std::string>{"91 onArrowDisarmed(ArrowTrigger#1)",
                                                 "33 onArrowDecays(ArrowTrigger#1)"}));
    const std::vector<std::string> lines = board.listener.lines();
    std::string lastTick;
    // Remembers the latest tick line until the decay report turns up, which makes it the tick of
    // the decay; later ticks must not overwrite it.
    for (const std::string& line : lines) {
        if (line.rfind("4 onTimestamp", 0) == 0)
            lastTick = line;
        if (line == "33 onArrowDecays(ArrowTrigger#1)")
            break;
    }
    EXPECT_EQ(lastTick, tickLine(end)) << "ends when an unobstructed arrow would";
}

}  // namespace

namespace {

TEST(ArrowTriggerTest, AConsumedHitStopsTheLaneButNotADrill) {
    struct Case {
        int32_t type;
        std::vector<std::string> expected;
    };
    // Cells are numbered as they first appear in the transcript, so #2 is the covered cell (0,2).
    // The normal arrow reports it and is then disarmed, while the drill goes on through (0,3) and
    // out of the frame.
    const Case cases[] = {
        {ArrowTrigger::Normal,
         {"29 onArrowPropagateBegin(ArrowTrigger#1, EngineCell#1)",
          "29 onArrowPropagateBegin(ArrowTrigger#1, EngineCell#2)",
          "91 onArrowDisarmed(ArrowTrigger#1)", "33 onArrowDecays(ArrowTrigger#1)"}},
        {ArrowTrigger::Drill,
         {"29 onArrowPropagateBegin(ArrowTrigger#1, EngineCell#1)",
          "29 onArrowPropagateBegin(ArrowTrigger#1, EngineCell#2)",
          "29 onArrowPropagateBegin(ArrowTrigger#1, EngineCell#3)",
          "29 onArrowPropagateBegin(ArrowTrigger#1, none)", "33 onArrowDecays(ArrowTrigger#1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        AsciiBoard board("....");
        board.cell(0, 2)->putCover(board.field, new ConsumingCover());
        ArrowTrigger* arrow =
            ArrowTrigger::Make(board.cell(0, 0), 0, Side::Right, c.type, 1, false, 0);
        board.field.addTrigger(arrow);
        // The second step ends in column 2, where the cover sits.
        const int32_t secondEnd = sample(0) + sample(1);
        board.engine.simulate(secondEnd + 1);
        EXPECT_EQ(arrow->wave->cells(), std::vector<EngineCell*>{board.cell(0, 2)})
            << "the consuming cell is watched until the next step";
        runAll(board);
        EXPECT_EQ(reportsOf(board), c.expected);
    }
}

}  // namespace

namespace {

TEST(ArrowTriggerTest, AChipArrivingInAWatchedCellIsHitInsideTheBracket) {
    AsciiBoard board("....");
    ArrowTrigger* arrow =
        ArrowTrigger::Make(board.cell(0, 0), 0, Side::Right, ArrowTrigger::Normal, 1, false, 0);
    board.field.addTrigger(arrow);
    // The first step has ended and the second has not, so the arrow is watching (0,1).
    board.engine.simulate(sample(0) + 1);
    EngineCell* watched = board.cell(0, 1);
    ASSERT_EQ(arrow->wave->cells(), std::vector<EngineCell*>{watched});
    watched->putChip(board.field, FakeChip::Make());
    // The watching arrow reacts within this call, so its reports can be read without simulating
    // further.
    watched->notifyCellTriggers(board.field);
    const std::vector<std::string> lines = arrowLines(board);
    // Guards the index size() - 2 below, which would wrap around on a shorter list.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.back(), "35 onChipFallsIntoArrowEnd()");
    // Only the text up to the chip argument is compared, so the way the transcript names the chip
    // does not matter.
    EXPECT_EQ(lines[lines.size() - 2].rfind("34 onChipFallsIntoArrowBegin(ArrowTrigger#1, ", 0),
              0u);
    runAll(board);
}

}  // namespace
