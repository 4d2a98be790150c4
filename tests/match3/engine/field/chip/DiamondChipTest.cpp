/*
 * Pins down that a diamond ignores hits and leaves the board only by resting on a fall-away cell.
 * One test hits a diamond directly, one lets a diamond fall on a small board until the engine
 * reports completion, and one calls the cell's validation by hand at chosen ticks. The two
 * board-driven tests read their results from the recording listener, whose text lines the helpers
 * turn into counts and ticks.
 */
#include "match3/engine/field/chip/DiamondChip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/CellType.h"
#include "match3/level/generator/SpecialGeneratorType.h"

using namespace match3;
using namespace match3::testing;

namespace {

// A negative slot, which the board gives for the x in its picture, becomes a diamond; other slots
// index the field's colours.
AsciiBoard::ChipFactory diamondsAtX() {
    return [](Field& field, EngineCell&, int32_t slot) -> Chip* {
        if (slot < 0)
            return DiamondChip::Make(field);
        return NormalChip::Make(field)->withColor(field.colorSet().atIndex(slot));
    };
}

int countOf(const RecordingListener& listener, const std::string& text) {
    int n = 0;
    // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
    for (const std::string& line : listener.lines())
        n += line.find(text) != std::string::npos;
    return n;
}

// The tick of the last onTimestamp report before the first line holding the text.
int32_t tickOf(const RecordingListener& listener, const std::string& text) {
    int32_t tick = 0;
    for (const std::string& line : listener.lines()) {
        const size_t at = line.find("onTimestamp(");
        // The search text is 12 characters long, so the number starts at offset 12, and stoi stops
        // at the closing bracket.
        if (at != std::string::npos)
            tick = std::stoi(line.substr(at + 12));
        if (line.find(text) != std::string::npos)
            return tick;
    }
    // -1 means the text never came, while 0 means it came before any timestamp; a caller that
    // needs a real tick has to rule out both.
    return -1;
}

TEST(DiamondChipTest, NoHitTakesADiamond) {
    PieceRig rig;
    DiamondChip* diamond = DiamondChip::Make(rig.field);
    rig.cell(0, 1).putChip(rig.field, diamond);
    for (int32_t source : {HitSource::ID_MATCH, HitSource::ID_LINE_ARROW, HitSource::ID_MISSILE}) {
        EXPECT_FALSE(rig.hit(0, 1, source, source + 1)) << source;
        EXPECT_FALSE(rig.hit(0, 1, source, source + 50, HitSource::FLAG_DESTROY)) << source;
    }
    EXPECT_FALSE(diamond->isDecaying());
    EXPECT_EQ(diamond->getColor(), nullptr);
    EXPECT_EQ(diamond->countForGenerator(SpecialGeneratorType::Diamonds), 1);
    EXPECT_EQ(diamond->countForGenerator(SpecialGeneratorType::WaterFish), 0);
    EXPECT_EQ(diamond->getFallPriority(), 100);
}

TEST(DiamondChipTest, ALandingOnAFallAwayCellCollectsItOnce) {
    AsciiBoard board(R"(
        x
        .
    )",
                     7, diamondsAtX());
    board.cell(1, 0)->type = &CellType::FallAway;
    // Simulation advances in slices of 500 ticks until the engine has nothing left to do, so the
    // listener then holds the whole fall and collection.
    while (board.engine.simulate(board.engine.timestamp() + 500) !=
           Match3Engine::SimulationCompleted) {
    }
    const int32_t landed = tickOf(board.listener, "onChipFallEnds(Chip#1)");
    ASSERT_GT(landed, 0);
    // Collection begins in the tick of the landing, and the chip leaves DiamondCollectTime later:
    // a landing at 300 would give a decay at 300 plus that time.
    EXPECT_EQ(tickOf(board.listener, "diamondCollected"), landed);
    EXPECT_EQ(tickOf(board.listener, "onChipDecays(Chip#1)"),
              landed + gameConstants().DiamondCollectTime);
    EXPECT_EQ(countOf(board.listener, "onChipDestroyed(Chip#1, diamond_collect)"), 1);
    EXPECT_EQ(countOf(board.listener, "onChipTriggersEventBegin"), 1);
    EXPECT_EQ(board.cell(1, 0)->currentChip, nullptr);
}

TEST(DiamondChipTest, OnlyAnActiveRestingLiveDiamondIsCollected) {
    PieceRig rig;
    EngineCell& cell = rig.cell(0, 0);
    cell.type = &CellType::FallAway;
    DiamondChip* diamond = DiamondChip::Make(rig.field);
    cell.putChip(rig.field, diamond);
    // The cell already has the fall-away type here, so the inactive frame is the one thing that
    // keeps the diamond in place at tick 50.
    cell.active = false;
    rig.at(50, [&] {
        cell.validate(rig.field);
        EXPECT_FALSE(diamond->isDecaying()) << "outside the active frame";
    });
    rig.at(100, [&] {
        cell.active = true;
        cell.validate(rig.field);
        // The second validation in the same tick meets a diamond that is already decaying and must
        // not start another collection.
        cell.validate(rig.field);
    });
    rig.runUntil(101);
    EXPECT_TRUE(diamond->isDecaying());
    EXPECT_EQ(diamond->getDecayTimestamp(), 100 + rig.constants.DiamondCollectTime);
    // The cell stays locked until the very tick at which the diamond leaves.
    EXPECT_EQ(cell.releaseTimestamp, 100 + rig.constants.DiamondCollectTime);
    EXPECT_EQ(countOf(rig.listener, "diamondCollected"), 1) << "a leaving diamond is left alone";
}

}  // namespace
