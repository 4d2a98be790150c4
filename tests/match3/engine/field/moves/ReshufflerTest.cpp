#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/moves/Reshuffler.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/zone/EngineZone.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Writes each reshuffle report as "chip:from>to" per record, a chip named by the column it
// started in, on a board of one row.
class ReshuffleListener : public RecordingListener {
public:
    void onReshuffleActions(const std::vector<ReshuffleAction*>& actions) override {
        std::string line;
        for (const ReshuffleAction* a : actions) {
            const auto it = std::find(chips.begin(), chips.end(), a->chip);
            line += (line.empty() ? "" : " ") + std::to_string(it - chips.begin()) + ":" +
                    std::to_string(a->from->column) + ">" + std::to_string(a->to->column);
        }
        reports.push_back(line);
    }

    std::vector<Chip*> chips;
    std::vector<std::string> reports;
};

// Plain chips, fishy in the given columns of row 0.
AsciiBoard::ChipFactory fishyIn(std::vector<int32_t> columns) {
    return [columns](Field& field, EngineCell& cell, int32_t slot) -> Chip* {
        NormalChip* chip = NormalChip::Make(field);
        chip->withColor(field.colorSet().atIndex(slot));
        if (std::count(columns.begin(), columns.end(), cell.column))
            chip->makeFishy();
        return chip;
    };
}

// Answers a move search's questions and writes them down in the order asked: "00>10" for the
// swap of (0, 0) with (1, 0), "use 00" for the use of (0, 0). The swap into validSwap and the
// use of validUse are the only moves.
struct MoveSearchRecorder {
    explicit MoveSearchRecorder(Field& field) {
        field.reshuffler().setMoveEvaluation(
            [this](EngineCell& cell, int32_t row, int32_t column) {
                const std::string to = std::to_string(row) + std::to_string(column);
                asked.push_back(at(cell) + ">" + to);
                return to == validSwap;
            },
            [this](EngineCell& cell) {
                asked.push_back("use " + at(cell));
                return at(cell) == validUse;
            });
    }
    // The evaluation holds this recorder.
    MoveSearchRecorder(const MoveSearchRecorder&) = delete;
    MoveSearchRecorder& operator=(const MoveSearchRecorder&) = delete;
    static std::string at(const EngineCell& cell) {
        return std::to_string(cell.row) + std::to_string(cell.column);
    }

    std::vector<std::string> asked;
    std::string validSwap;
    std::string validUse;
};

// tests/tools/reshuffle_golden.py: one row of plain chips, the fishy columns, the seed of the
// engine generator, the chip whose arrival in (0, 0) makes a use valid (-1: never); then the
// reports of the reshuffle, the chips of the row afterwards and the generator state.
struct ReshuffleCase {
    const char* row;
    std::vector<int32_t> fishy;
    int32_t seed;
    int32_t goal;
    std::vector<std::string> reports;
    std::vector<int32_t> finalRow;
    const char* state;
};

const ReshuffleCase Cases[] = {
    {"abcdef",
     {},
     4242,
     5,
     {"4:4>3 1:1>4 5:5>0 3:3>5 0:0>2 2:2>1"},
     {5, 2, 0, 4, 1, 3},
     "Xoshiro128{888541086, -649240584, -274326018, -1860308784}"},
    {"aaabbc",
     {},
     99,
     -1,
     {"2:2>2 5:5>0 3:3>1 4:4>3 1:1>4 0:0>5", "5:0>0 0:5>1 1:4>5 3:1>4 4:3>2 2:2>3"},
     {5, 0, 4, 2, 3, 1},
     "Xoshiro128{1381909209, 2004987739, 1064701490, 1147567206}"},
    {"abcd",
     {2, 3},
     7,
     3,
     {"0:0>3 3:3>0 2:2>2 1:1>1"},
     {3, 1, 2, 0},
     "Xoshiro128{-1855712439, 2051865929, -1619280410, -192332691}"},
    {"abcdef",
     {2, 5},
     11,
     4,
     {"1:1>4 4:4>0 3:3>3 0:0>1"},
     {4, 0, 2, 3, 1, 5},
     "Xoshiro128{630551084, 1282114118, -181788409, -1269887927}"},
};

TEST(ReshufflerTest, ReshuffleDrawsExchangesAndRecordsMatchTheGoldenRun) {
    for (const ReshuffleCase& c : Cases) {
        SCOPED_TRACE(c.row);
        AsciiBoard board(c.row, 7, fishyIn(c.fishy));
        ReshuffleListener listener;
        board.engine.setListener(&listener);
        const int32_t n = static_cast<int32_t>(std::string_view(c.row).size());
        for (int32_t column = 0; column < n; ++column)
            listener.chips.push_back(board.cell(0, column)->incomingChip);
        Chip* goal = c.goal >= 0 ? listener.chips[static_cast<size_t>(c.goal)] : nullptr;
        board.field.reshuffler().setMoveEvaluation(
            [](EngineCell&, int32_t, int32_t) { return false; },
            [&](EngineCell& cell) {
                return goal && cell.row == 0 && cell.column == 0 && cell.currentChip == goal;
            });
        board.engine.rng().initialize(0, c.seed);
        board.field.reshuffle();
        EXPECT_EQ(listener.reports, c.reports);
        std::vector<int32_t> row;
        for (int32_t column = 0; column < n; ++column) {
            const auto it = std::find(listener.chips.begin(), listener.chips.end(),
                                      board.cell(0, column)->incomingChip);
            row.push_back(static_cast<int32_t>(it - listener.chips.begin()));
        }
        EXPECT_EQ(row, c.finalRow);
        EXPECT_EQ(board.engine.rng().stateToString(), c.state);
        EXPECT_EQ(board.field.reshufflesThisTurnCount(), 0)
            << "the booster's reshuffle is not counted";
        board.engine.setListener(&board.listener);
    }
}

TEST(ReshufflerTest, AttemptsThatKeepNoExchangeDrawButDoNotSearchTheSameBoardAgain) {
    // One chip among empty cells: the list holds its cell twice, so every attempt draws once
    // for the shuffle and never exchanges anything.
    AsciiBoard board("a..");
    int32_t uses = 0;
    board.field.reshuffler().setMoveEvaluation([](EngineCell&, int32_t, int32_t) { return false; },
                                               [&](EngineCell&) {
                                                   ++uses;
                                                   return false;
                                               });
    board.engine.rng().initialize(0, 5);
    board.field.reshuffle();
    EXPECT_EQ(uses, 3) << "one search over the three cells for both steps";
    AsciiBoard drawn("a..");
    drawn.engine.rng().initialize(0, 5);
    for (int32_t i = 0; i < 2 * gameConstants().ReshuffleAttempts; ++i)
        drawn.engine.rng().nextInt(2);
    EXPECT_EQ(board.engine.rng().stateToString(), drawn.engine.rng().stateToString());
    // A reshuffle asked for again knows nothing of the last one and searches once more.
    board.field.reshuffle();
    EXPECT_EQ(uses, 6);
}

TEST(ReshufflerTest, TheCheckAsksForReshufflesUntilTheTurnsAreSpent) {
    AsciiBoard board("ab\ncd");
    bool useValid = false;
    board.field.reshuffler().setMoveEvaluation([](EngineCell&, int32_t, int32_t) { return false; },
                                               [&](EngineCell&) { return useValid; });
    const int32_t allowed = gameConstants().ReshuffleVisualAttempts;
    for (int32_t i = 0; i < allowed; ++i) {
        EXPECT_EQ(board.field.checkForReshuffle(), Field::ReshuffleRequired) << i;
        board.field.doReshuffle();
    }
    EXPECT_EQ(board.field.reshufflesThisTurnCount(), allowed);
    EXPECT_EQ(board.field.checkForReshuffle(), Field::ReshuffleNotAvailable);
    // A tap-only move is a move: nothing needed, whatever the count.
    useValid = true;
    EXPECT_EQ(board.field.checkForReshuffle(), Field::ReshuffleNotNeeded);
}

TEST(ReshufflerTest, WithoutAMoveEvaluationNoReshuffleIsAskedFor) {
    AsciiBoard board("ab\ncd");
    EXPECT_FALSE(board.field.reshuffler().canEvaluateMoves());
    EXPECT_EQ(board.field.checkForReshuffle(), Field::ReshuffleNotNeeded);
    EXPECT_FALSE(board.field.hasAvailableMoves());
}

TEST(ReshufflerTest, TheMoveSearchAsksBelowThenRightThenTheUseOfEachActiveCell) {
    AsciiBoard board("ab\ncd");
    MoveSearchRecorder search(board.field);
    search.validUse = "10";
    EXPECT_TRUE(board.field.hasAvailableMoves());
    EXPECT_EQ(search.asked, (std::vector<std::string>{"00>10", "00>01", "use 00", "01>11", "01>02",
                                                      "use 01", "10>20", "10>11", "use 10"}));
}

TEST(ReshufflerTest, TheNextMoveSearchStartsAtTheCellOfTheLastMoveAndWrapsRound) {
    AsciiBoard board("ab\ncd");
    MoveSearchRecorder search(board.field);
    search.validUse = "10";
    EXPECT_TRUE(board.field.hasAvailableMoves());
    search.asked.clear();
    // The move at (1, 0) is gone; the one left lies before it in active order.
    search.validUse = "00";
    EXPECT_TRUE(board.field.hasAvailableMoves());
    EXPECT_EQ(search.asked, (std::vector<std::string>{"10>20", "10>11", "use 10", "11>21", "11>12",
                                                      "use 11", "00>10", "00>01", "use 00"}));
    search.asked.clear();
    search.validUse = "";
    EXPECT_FALSE(board.field.hasAvailableMoves());
    EXPECT_EQ(search.asked.size(), 12u);
    EXPECT_EQ(search.asked.front(), "00>10");
    EXPECT_EQ(board.field.checkForReshuffle(), Field::ReshuffleRequired);
}

TEST(ReshufflerTest, TheZoneSearchKeepsBothCellsInsideAndIgnoresUses) {
    AsciiBoard board("abc\ndef");
    MoveSearchRecorder search(board.field);
    search.validSwap = "12";
    search.validUse = "00";
    // Columns 0 and 1 of both rows: the valid swap into (1, 2) lies outside.
    EngineZone* zone = EngineZone::Make(0, -5, 1, 1);
    zone->addRef();
    EXPECT_FALSE(board.field.hasAvailableMovesInZone(*zone));
    EXPECT_EQ(search.asked, (std::vector<std::string>{"00>10", "00>01", "01>11", "10>11"}));
    zone->setFrom(1, 0, 2, 1);
    EXPECT_TRUE(board.field.hasAvailableMovesInZone(*zone));
    zone->removeRef();
}

TEST(ReshufflerTest, AnEngineWithoutMovesReshufflesThreeTimesThenEndsTheGame) {
    AsciiBoard board("ab\ncd");
    board.field.reshuffler().setMoveEvaluation([](EngineCell&, int32_t, int32_t) { return false; },
                                               [](EngineCell&) { return false; });
    EXPECT_EQ(board.engine.simulate(1000000), Match3Engine::SimulationCompleted);
    // Each reshuffle is a strict step and, since it fails, a weak step, each reporting.
    std::string flow;
    for (const std::string& line : board.listener.lines()) {
        if (line.find("Reshuffle") != std::string::npos ||
            line.find("GameOver") != std::string::npos)
            flow += line.substr(0, line.find('(')) + "\n";
    }
    EXPECT_EQ(flow,
              "50 onReshuffleBegin\n51 onReshuffleActions\n51 onReshuffleActions\n"
              "50 onReshuffleBegin\n51 onReshuffleActions\n51 onReshuffleActions\n"
              "50 onReshuffleBegin\n51 onReshuffleActions\n51 onReshuffleActions\n"
              "87 onGameOverNoMoreReshuffles\n88 onGameOver\n");
    EXPECT_NE(board.listener.text().find("onReshuffleBegin(2)"), std::string::npos);
}

}  // namespace
