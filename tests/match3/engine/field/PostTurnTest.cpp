/*
 * Drives the field's post-turn step and its splash on boards of one row, checking the splash
 * phase, the colour increase, the generator state and the listener's transcript. A call to
 * valeSplash raises the phase by one and activates the uncovered line and bomb chips in a shuffled
 * order with staggered delays. During a splash a post-turn can raise the phase as well, when a
 * bomb goes off in it. Some tests call these steps directly; others set movesLeft to 0 and let
 * finish play the level to its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/level/Direction.h"

using namespace match3;
using namespace match3::testing;

namespace {

// tests/tools/postturn_golden.py: the first shuffled pass over a row of five cells.
const int32_t kFirstPassOrder[] = {1, 0, 4, 3, 2};

// The boards here have a single row, so the column alone names the cell. The colour is a slot
// index, and it is set before the chip goes onto the board.
LineChip* lineIn(ChipRig& rig, int32_t column, int32_t color) {
    LineChip* line = LineChip::Make(rig.field, Direction::Horizontal);
    line->withColor(rig.engine.colors().atIndex(color));
    rig.cell(0, column)->putChip(rig.field, line);
    return line;
}

BombChip* bombIn(ChipRig& rig, int32_t column, int32_t color) {
    BombChip* bomb = BombChip::Make(rig.field);
    bomb->withColor(rig.engine.colors().atIndex(color));
    rig.cell(0, column)->putChip(rig.field, bomb);
    return bomb;
}

// The ticks of the pre-explosion reports, one per chip in order of their first appearance.
std::vector<std::string> preExplosions(const RecordingListener& listener) {
    std::vector<std::string> out;
    std::string tick;
    for (const std::string& line : listener.lines()) {
        // A report line carries no time, so the tick of the latest onTimestamp line is remembered
        // for it. The offsets are fixed by the text: "4 onTimestamp(" is 14 characters, so "4
        // onTimestamp(40)" gives "40", and 28 characters cover a two-digit event number, a space
        // and "onChipTriggersEventBegin(", leaving the chip's name up to the comma.
        if (line.rfind("4 onTimestamp(", 0) == 0)
            tick = line.substr(14, line.size() - 15);
        else if (line.find("(chipevent:pre") != std::string::npos)
            out.push_back(line.substr(28, line.find(',') - 28) + " at " + tick);
    }
    return out;
}

TEST(PostTurnTest, AFastForwardedTurnSkipsOnePostTurnWithoutDrawing) {
    ChipRig rig(1, 5);
    const std::string before = rig.engine.rng().stateToString();
    rig.field.setFastComplete(true);
    rig.field.postTurn();
    // The skipped post-turn clears the flag itself, so the skip lasts for one call and the next
    // one draws as usual.
    EXPECT_FALSE(rig.field.isFastComplete());
    EXPECT_EQ(rig.engine.rng().stateToString(), before) << "not even the shuffle is drawn";
    rig.field.postTurn();
    EXPECT_NE(rig.engine.rng().stateToString(), before);
}

TEST(PostTurnTest, SplashPhasesRaiseTheColourIncreaseOnTheOddPhasesFromThreeToThirteen) {
    ChipRig rig(1, 2);
    // The increase after each pass, by the phase that pass reaches.
    const int32_t expected[] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6, 6, 6};
    EXPECT_EQ(rig.field.getValeSplashPhase(), 0);
    // Phase 0 is the state before any pass, so the loop starts at 1. The increase steps up at
    // phases 3, 5, 7, 9, 11 and 13, and phases 14 to 17 show that it then stays at 6.
    for (int32_t phase = 1; phase < 18; ++phase) {
        rig.field.valeSplash();
        EXPECT_EQ(rig.field.getValeSplashPhase(), phase);
        EXPECT_EQ(rig.field.getColorIncrease(), expected[phase]) << phase;
    }
    rig.field.enableFastFinishMode();
    EXPECT_EQ(rig.field.getColorIncrease(), 12) << "six steps on top of the splash's";
    // A reset takes back both parts of the increase, the splash's six steps and the six of the
    // fast finish, along with the phase.
    rig.field.reset();
    EXPECT_EQ(rig.field.getValeSplashPhase(), 0);
    EXPECT_EQ(rig.field.getColorIncrease(), 0);
}

TEST(PostTurnTest, TheSplashFiresUncoveredBonusesInShuffledOrderWithStaggeredDelays) {
    ChipRig rig(1, 5);
    const int32_t step = rig.constants.ValeSplashDelay;
    LineChip* plain = lineIn(rig, 0, 0);
    LineChip* melded = lineIn(rig, 2, 1);
    // The meld gives this line a hard lock before the splash starts, so it can be told apart below
    // from the plain line, which must not get one.
    melded->meldWithLine(*plain);
    BombChip* bomb = bombIn(rig, 4, 2);
    LineChip* covered = lineIn(rig, 3, 3);
    rig.cell(0, 3)->putCover(rig.field, new FakeCover(1));
    NormalChip* regular = NormalChip::Make(rig.field);
    regular->withColor(rig.engine.colors().atIndex(4));
    rig.cell(0, 1)->putChip(rig.field, regular);
    EXPECT_TRUE(rig.field.needValeSplash());

    rig.field.valeSplash();
    EXPECT_EQ(rig.field.getValeSplashPhase(), 1);
    EXPECT_EQ(rig.field.getColorIncrease(), 0) << "the first pass adds no colour";
    EXPECT_EQ(covered->state(), LineChip::STATE_NORMAL) << "a covered chip does not fire";
    EXPECT_EQ(plain->state(), LineChip::STATE_ACTIVATED);
    EXPECT_FALSE(plain->hardLock()) << "the splash is no swap";
    EXPECT_TRUE(melded->hardLock()) << "a meld keeps its hard lock";
    EXPECT_EQ(bomb->state(), BombChip::STATE_ACTIVATED);
    // The chips take their delays in the shuffled order, and are numbered in the transcript
    // by the order in which they were activated, which is the same; the covered chip in
    // column 3 takes no delay.
    rig.runUntil(2 * step + 1);
    std::vector<std::string> expected;
    std::string kinds;
    // Walking the order 1, 0, 4, 3, 2: column 1 holds a regular chip and is passed over, the line
    // in 0 fires at 0, the bomb in 4 at step, the covered line in 3 is skipped, and the line in 2
    // fires at 2 * step.
    for (int32_t column : kFirstPassOrder) {
        if (column == 0 || column == 2 || column == 4) {
            const size_t n = expected.size();
            expected.push_back("Chip#" + std::to_string(n + 1) + " at " +
                               std::to_string(static_cast<int32_t>(n) * step));
            kinds += column == 4 ? "bomb " : "line ";
        }
    }
    EXPECT_EQ(preExplosions(rig.listener), expected);
    EXPECT_EQ(kinds, "line bomb line ");
    // The bomb is the second chip to fire, which makes it Chip#2 and ties the numbering to the
    // kinds checked above.
    EXPECT_TRUE(rig.heard("onChipTriggersEventBegin(Chip#2, (chipevent:prebombExplosion))"));
}

TEST(PostTurnTest, WithoutAnUncoveredBonusNoCellNeedsTheSplash) {
    ChipRig rig(1, 2);
    lineIn(rig, 0, 0);
    rig.cell(0, 0)->putCover(rig.field, new FakeCover(1));
    NormalChip* regular = NormalChip::Make(rig.field);
    regular->withColor(rig.engine.colors().atIndex(1));
    rig.cell(0, 1)->putChip(rig.field, regular);
    // The line is a bonus but covered, and the uncovered chip is a regular one, so neither cell
    // meets both conditions.
    EXPECT_FALSE(rig.field.needValeSplash());
}

TEST(PostTurnTest, APostTurnThatSetsOffABombDuringTheSplashCountsAsAPhase) {
    // Out of moves: the end-of-level check runs the splash. Pass 1 (phase 1) activates the
    // bomb; its second explosion, taken in a post-turn, is phase 2; pass 2 (phase 3) finds
    // nothing left and the play ends. Post-turns without a spent bomb raise nothing.
    ChipRig rig(1, 3);
    bombIn(rig, 1, 0);
    rig.field.postTurn();
    EXPECT_EQ(rig.field.getValeSplashPhase(), 0) << "before the splash a post-turn raises nothing";
    rig.engine.movesLeft = 0;
    rig.finish();
    EXPECT_EQ(rig.cell(0, 1)->incomingChip, nullptr);
    EXPECT_EQ(rig.count("89 onValeSplashBegin(true)"), 1);
    // There is one bomb on the board, and it explodes twice.
    EXPECT_EQ(rig.count("onChipSpawnsExplosion"), 2);
    EXPECT_EQ(rig.field.getValeSplashPhase(), 3);
    // Of the phases 1, 2 and 3 just the third adds a step to the increase.
    EXPECT_EQ(rig.field.getColorIncrease(), 1);
    EXPECT_TRUE(rig.heard("onGameOverOutOfMoves"));
}

TEST(PostTurnTest, TheSameSplashRunTwiceGivesTheSameTranscriptAndGeneratorState) {
    const auto play = [](ChipRig& rig) {
        lineIn(rig, 0, 0);
        bombIn(rig, 2, 1);
        bombIn(rig, 4, 2);
        rig.engine.movesLeft = 0;
        rig.finish();
    };
    ChipRig first(1, 5);
    ChipRig second(1, 5);
    play(first);
    play(second);
    // The two rigs share no state, so equal transcripts mean that the play depends on nothing but
    // the board and the generator.
    EXPECT_EQ(first.listener.text(), second.listener.text());
    EXPECT_EQ(first.engine.rng().stateToString(), second.engine.rng().stateToString());
    // Two bombs explode twice each, which also shows that the transcripts compared above are not
    // equal merely for being empty.
    EXPECT_EQ(first.count("onChipSpawnsExplosion"), 4);
}

TEST(PostTurnTest, ASplashPostTurnWithoutActivityLeavesThePhase) {
    ChipRig rig(1, 3);
    rig.field.valeSplash();
    ASSERT_EQ(rig.field.getValeSplashPhase(), 1);
    // A running splash is not enough for a post-turn to count as a phase. No bomb was put on this
    // board, so none can go off and the phase stays at 1.
    rig.field.postTurn();
    EXPECT_EQ(rig.field.getValeSplashPhase(), 1);
}

}  // namespace
