/*
 * Plays a short game on the real engine and field and checks that the seed alone decides its
 * course. play() collects the random choices of each turn, appends the listener's reports and
 * returns all of it as text lines, which the test compares between runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/moves/Reshuffler.h"
#include "match3/engine/observer/BracketChecker.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/BareLevel.h"
#include "match3/engine/support/GameConstants.h"
#include "serialize/JsonParser.h"
#include "utils/ObjectUtil.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Three turns on a 3 x 3 board with locks and colour locks, over the real field; the
// transcript of every report plus each cell's random order per turn.
std::vector<std::string> play(int32_t seed) {
    // Declared before the engine, which keeps a pointer to it, so it is destroyed after the
    // engine.
    RecordingListener listener;
    Match3Engine engine;
    engine.setListener(&listener);
    // Small boards often have no move left; they end their turn without a reshuffle.
    engine.field().reshuffler().setMoveEvaluation({}, {});
    engine.setConstants(&gameConstants());
    LevelInstance instance;
    instance.level = match3::testing::makeBareLevel();
    instance.level->info.limit = 3;
    instance.seed = seed;
    engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr);
    Field& field = engine.field();
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c)
            field.makeCell(r, c);
    }
    field.setActiveFrame(0, 0, 2, 2);
    std::vector<std::string> out;
    for (int32_t turn = 0; turn < 3; ++turn) {
        if (turn > 0) {
            engine.beginNextTurn();
            engine.spendMove();
        }
        for (EngineCell* cell : field.activeCells) {
            out.push_back("order " + std::to_string(cell->randomOrder));
            // Locks the cells whose order is divisible by 4, for 1000 to 1499 ticks, so the random
            // order also shapes the timing.
            if ((cell->randomOrder & 3) == 0)
                field.lockCell(*cell, 1000 + cell->randomOrder % 500);
        }
        // The first cell's order picks one of six colour bits: 8 % 6 = 2 gives mask 4.
        field.lockMatchesForColor(1 << (field.activeCells[0]->randomOrder % 6), 700);
        std::vector<EngineCell*>& shuffled = field.getShuffledActiveCells();
        std::string order = "shuffled";
        for (EngineCell* cell : shuffled)
            order += " " + std::to_string(cell->row) + "," + std::to_string(cell->column);
        out.push_back(order);
        // The clock advances in steps of 333 until the turn is complete. The marks record where
        // each step ended, so a report that moves to another step changes the transcript.
        while (engine.simulate(engine.timestamp() + 333) != Match3Engine::SimulationCompleted) {
            listener.mark("simulate");
        }
        listener.mark("turn");
    }
    EXPECT_EQ(BracketChecker::Check(listener.lines()), std::vector<std::string>{});
    out.insert(out.end(), listener.lines().begin(), listener.lines().end());
    return out;
}

TEST(DeterminismTest, TheSamePlayGivesTheSameTranscript) {
    const std::vector<std::string> first = play(12345);
    EXPECT_EQ(first, play(12345));
    // Without this, a transcript that ignores the seed would pass.
    EXPECT_NE(first, play(54321));
    // play() itself adds ten lines per turn, nine orders and one shuffle, so more than 40 needs
    // reports from the listener too.
    EXPECT_GT(first.size(), 40u);
}

}  // namespace
