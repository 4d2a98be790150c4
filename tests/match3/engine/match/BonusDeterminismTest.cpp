#include <gtest/gtest.h>

#include <string>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/AsciiBoard.h"

using namespace match3;
using namespace match3::testing;

namespace {

// A four along the top row, an L of b at the bottom left and a square of c at the right; the
// rest holds no run of three.
constexpr const char* kBoard = R"(
    a a a a d e f
    d e f d e f d
    b e d f c c e
    b f e d c c f
    b b b e d f d
)";

constexpr int32_t kFireTick = 6000;

// One scripted turn: the flow pass finds the three shapes and their hits make a line, a bomb
// and a mine; at kFireTick every bonus on the board is hit; the turn then runs to its end.
struct Play {
    Play() {
        for (EngineCell* cell : board.field.allCells())
            cell->randomOrder = (cell->row * 37 + cell->column * 11) % 101;
        board.engine.queueEvent(kFireTick,
                                TestEvent::Make(nullptr, "fire", Event::LAYER_NORMAL, true,
                                                [this](Match3Engine&) { fire(); }));
    }
    void fire() {
        for (EngineCell* cell : board.field.allCells()) {
            const Chip* chip = cell->incomingChip;
            if (!chip || !ChipKind::Greater(chip->getKind(), &ChipKind::Regular))
                continue;
            ++fired;
            HitSource* hit =
                HitSource::Make(HitSource::ID_MATCH, 0, board.field.makeNextTag(), 0, cell);
            board.field.doSingleCellHit(cell, hit);
            hit->dispose();
        }
    }
    // Advances by one step; whether the turn has ended.
    bool step() {
        return board.engine.simulate(board.engine.timestamp() + 700) ==
               Match3Engine::SimulationCompleted;
    }

    AsciiBoard board{kBoard, 7};
    int32_t fired = 0;
};

TEST(BonusDeterminismTest, TheSameTurnOnTwoEnginesGivesTheSameTranscriptAndGenerator) {
    // One after the other: the transcript numbers objects by identity, and pooled objects that
    // two engines take in turns would be numbered differently though both plays are alike.
    Play first;
    Play second;
    bool firstDone = false;
    for (int i = 0; i < 200 && !firstDone; ++i)
        firstDone = first.step();
    bool secondDone = false;
    for (int i = 0; i < 200 && !secondDone; ++i)
        secondDone = second.step();
    ASSERT_TRUE(firstDone && secondDone);
    const std::string text = first.board.listener.text();
    EXPECT_EQ(text, second.board.listener.text());
    EXPECT_EQ(first.board.engine.rng().stateToString(), second.board.engine.rng().stateToString());
    EXPECT_EQ(first.board.dumpChips(), second.board.dumpChips());
    EXPECT_EQ(first.fired, 3) << "a line, a bomb and a mine were made";
    EXPECT_EQ(second.fired, 3);
    int spawned = 0;
    for (size_t at = text.find("16 onSpawnBonus"); at != std::string::npos;
         at = text.find("16 onSpawnBonus", at + 1))
        ++spawned;
    EXPECT_GE(spawned, 3) << "the three shapes, and any the cascade makes";
    int created = 0;
    for (size_t at = text.find("101 onMissileCreated"); at != std::string::npos;
         at = text.find("101 onMissileCreated", at + 1))
        ++created;
    EXPECT_EQ(created, 1) << "the mine's missile";
}

}  // namespace
