/*
 * Plays a small board from a falling chip to the finished hit and compares the transcript and the
 * chips that are left. It also checks that a second play gives the same transcript and that a
 * listener which throws during a scan leaves no cell marked.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/match/EventHitMatchGroup.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/support/AsciiBoard.h"

using namespace match3;
using namespace match3::testing;

namespace {

// The chip at 0,0 falls to 1,0 and completes three in a row. Once they are gone, the b at 0,3
// moves to 1,2, which gives the final "..bb".
constexpr const char* kBoard = R"(
    a . . b
    . a a b
)";

std::string play(AsciiBoard& board) {
    Match3Engine& engine = board.engine;
    // At most 40 steps of 500 ticks, so a board that never settles ends the loop instead of
    // hanging the test.
    for (int step = 0; step < 40; ++step) {
        if (engine.simulate(engine.timestamp() + 500) == Match3Engine::SimulationCompleted)
            break;
    }
    return board.dumpChips();
}

// The transcript from the group's creation to the end of its hit.
std::string matchPart(const std::string& text) {
    // The end line itself is left out. If either line is absent the result is empty, which then
    // fails the comparison.
    const size_t begin = text.find("11 onMatchGroupCreated");
    const size_t end = text.find("17 onMatchGroupActivateEnd()\n");
    if (begin == std::string::npos || end == std::string::npos)
        return "";
    return text.substr(begin, end - begin);
}

TEST(MatchPlayTest, ChipFallingIntoARunOfThreeIsMatchedAndHitAtOnce) {
    AsciiBoard board(kBoard);
    EXPECT_EQ(play(board), "....\n..bb\n");
    EXPECT_EQ(matchPart(board.listener.text()),
              "11 onMatchGroupCreated(MatchGroup#1)\n"
              "12 onMatchGroupCellAdded(MatchGroup#1, EngineCell#2)\n"
              "12 onMatchGroupCellAdded(MatchGroup#1, EngineCell#3)\n"
              "12 onMatchGroupCellAdded(MatchGroup#1, EngineCell#4)\n"
              "13 onMatchGroupHitTimeUpdated(MatchGroup#1, 2078)\n"
              "4 onTimestamp(2078)\n"
              "15 onMatchGroupActivateBegin(MatchGroup#1)\n"
              "166 onApplyChipHitBegin(Chip#1, HitQueue#1)\n"
              "44 onChipDestroyed(Chip#1, match)\n"
              "43 onChipProcs(Chip#1)\n"
              "167 onApplyChipHitEnd(Chip#1, HitQueue#1)\n"
              "166 onApplyChipHitBegin(Chip#2, HitQueue#1)\n"
              "44 onChipDestroyed(Chip#2, match)\n"
              "43 onChipProcs(Chip#2)\n"
              "167 onApplyChipHitEnd(Chip#2, HitQueue#1)\n"
              "166 onApplyChipHitBegin(Chip#3, HitQueue#1)\n"
              "44 onChipDestroyed(Chip#3, match)\n"
              "43 onChipProcs(Chip#3)\n"
              "167 onApplyChipHitEnd(Chip#3, HitQueue#1)\n");
    // After the hit the cells must no longer point to the group.
    for (int32_t column = 0; column < 4; ++column)
        EXPECT_EQ(board.cell(1, column)->match, nullptr) << column;
}

TEST(MatchPlayTest, SamePlayTwiceGivesTheSameTranscript) {
    AsciiBoard first(kBoard);
    AsciiBoard second(kBoard);
    play(first);
    play(second);
    EXPECT_EQ(first.listener.text(), second.listener.text());
}

// Fails the first time a cell joins a group, as a faulty observer would.
class FailingListener : public RecordingListener {
public:
    // The line is recorded before the throw, and the flag limits the failure to one, so later
    // callbacks go through.
    void onMatchGroupCellAdded(MatchGroup* group, EngineCell* cell) override {
        RecordingListener::onMatchGroupCellAdded(group, cell);
        if (!failed) {
            failed = true;
            throw std::runtime_error("observer failed");
        }
    }
    bool failed = false;
};

TEST(MatchPlayTest, ExceptionInAFlowScanLeavesNoMarkedCells) {
    AsciiBoard board(kBoard);
    FailingListener failing;
    board.engine.setListener(&failing);
    EXPECT_ANY_THROW(play(board));
    // The failing listener is destroyed before the board, so the engine must let go of it. This
    // stands ahead of the ASSERT, whose early return would otherwise skip it.
    board.engine.setListener(&board.listener);
    ASSERT_TRUE(failing.failed);
    for (int32_t column = 0; column < 4; ++column)
        EXPECT_FALSE(board.cell(1, column)->matched) << column;
    board.releasePendingMatches();
}

}  // namespace
