/*
 * Checks how the value of a missile hit is built, ranked and kept. A score is a tag with up to
 * four extras, a lock count and a chip flag; addScore keeps the better of the present content and
 * a new candidate, and Compare orders two finished scores. The builder collects facts about a hit
 * and arranges them as extras according to the mode, then offers the result to a score. The later
 * tests run the same path from scanned or hand-made cell layers through the scorer.
 */
#include "match3/engine/trigger/missile/EvalScore.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/trigger/missile/DistanceData.h"
#include "match3/engine/trigger/missile/EvalScoreBuilder.h"
#include "match3/engine/trigger/missile/MissileLockQueries.h"
#include "match3/engine/trigger/missile/MissileScanContext.h"
#include "match3/engine/trigger/missile/MissileScanRig.h"
#include "match3/engine/trigger/missile/MissileTargetScorer.h"

using namespace match3;
using namespace match3::testing;

namespace {

using L = EvaluationStack;
using S = EvalScore;
using B = EvalScoreBuilder;

// Prints a score in one line, such as "2 (0,0,1,0) chip". Once one extra is set, all the slots are
// printed, and a score without extras shows its tag alone, so a reset score reads "-2147483648".
std::string text(const EvalScore& s) {
    std::string out = std::to_string(s.tag);
    if (s.extraCount > 0) {
        out += " (";
        for (int32_t i = 0; i < S::ExtraCount; ++i)
            out += (i ? "," : "") + std::to_string(s.extra(i));
        out += ")";
    }
    return out + (s.targetsChip ? " chip" : "");
}

// The extras act as digits in base 21, each shifted by 10, so a missing one adds 10 times its
// weight: 10 x (9261 + 441 + 21 + 1) = 97240. The tag part is weighted by 21^4 = 194481. Raising
// the third extra by 1 therefore adds 21, and a fourth extra of 72 counts as 10.
TEST(EvalScoreTest, FoldingCountsMissingExtrasAsZeroAndClampsTheOthers) {
    EXPECT_EQ(S::Zero.toNumericScore(), 10.0 * (21 * 21 * 21 + 21 * 21 + 21 + 1));
    S progress;
    progress.addScore(S::ScoreProgress);
    EXPECT_EQ(progress.toNumericScore(), 40.0 * 194481 + 97240);
    S clear, clearTop;
    clear.addScore(S::ScoreClearSpace);
    clearTop.addScore(S::ScoreClearSpace, 0, 0, 1, 0);
    EXPECT_EQ(clearTop.toNumericScore() - clear.toNumericScore(), 21.0);
    S far;
    far.addScore(S::ScoreProgress, 0, 0, 0, 72);
    EXPECT_EQ(far.toNumericScore(), progress.toNumericScore() + 10);
    // A reset score folds to 0, below the 97240 of Zero, so a cell without a score stays under one
    // that scores nothing.
    S none;
    none.reset();
    EXPECT_EQ(none.toNumericScore(), 0.0);
    EXPECT_EQ(none.getTagHitScore(), 0);
    EXPECT_EQ(progress.getTagHitScore(), 100);
}

TEST(EvalScoreTest, CompareRanksTagThenLocksThenExtrasAndReturnsTheDifference) {
    S a, b;
    a.addScore(S::ScoreProgress, 3);
    b.addScore(S::ScoreProgress, -2);
    // With equal tags and locks the result is the difference of the first extras, 3 - (-2) = 5,
    // not just a sign.
    EXPECT_EQ(S::Compare(a, b), 5);
    EXPECT_EQ(S::Compare(b, a), -5);
    b.targetedCount = 1;
    EXPECT_EQ(S::Compare(b, a), -1) << "more locks lose before the extras count";
    S none1, none2;
    none1.reset();
    none2.reset();
    // Locks of 0 and 2 give 1, so for locks the result shows the order and not the distance.
    none2.targetedCount = 2;
    EXPECT_LT(S::Compare(none1, S::Zero), 0) << "no score lies below Zero";
    EXPECT_EQ(S::Compare(none1, none2), 1) << "two cells without score: fewer locks win";
    // Extras at the ends of the range: the difference stays positive.
    S hi, lo;
    // The true difference is 4294967295, which would wrap to -1 in 32 bits and turn the order
    // round.
    hi.addScore(S::ScoreMiss, INT32_MAX);
    lo.addScore(S::ScoreMiss, INT32_MIN);
    EXPECT_GT(S::Compare(hi, lo), 0);
    EXPECT_LT(S::Compare(lo, hi), 0);
}

TEST(EvalScoreTest, AnEqualCandidateChangesNothingAndABetterOneReplacesTheFlag) {
    S s;
    s.reset();
    // The second call differs in the chip flag alone. The flag takes no part in the ranking, so
    // the first candidate stays together with its flag.
    s.addScore(S::ScoreClearSpace, 0, 0, 1, 0, true);
    s.addScore(S::ScoreClearSpace, 0, 0, 1, 0, false);
    EXPECT_EQ(text(s), "2 (0,0,1,0) chip");
    s.addScore(S::ScoreClearSpace, 0, 0, 0, 5, false);
    EXPECT_EQ(text(s), "2 (0,0,1,0) chip") << "a lower first differing extra";
    // The second extra decides, 1 against 0, before the third is looked at. The winner replaces
    // the whole content: the third extra falls back to 0 and the chip flag goes.
    s.addScore(S::ScoreClearSpace, 0, 1, 0, 0, false);
    EXPECT_EQ(text(s), "2 (0,1,0,0)");
}

// With goal 2 the goal value is 4: Alt puts the neighbourhood 7 before it, the other two modes
// after it. The third extra is 1 only with no levels above, and the weak order enters negated. In
// ValeSplash, progress with goal 1 gets tag 7, or 8 under other levels. The count 4294967296 has
// 32 zero low bits, so cutting it to 32 bits would wrongly report a clear top.
TEST(EvalScoreTest, TheBuilderLaysTheCandidateOutByMode) {
    struct Row {
        int32_t mode;
        bool progress;
        int32_t goal;
        int64_t topLevels;
        const char* expected;
    };
    // Neighbourhood 7, weak order 3; goal value = goal x 2.
    const std::vector<Row> rows{
        {B::ModeAlt, true, 2, 0, "5 (7,4,1,-3)"},
        {B::ModeAmbermoor, true, 2, 0, "5 (4,7,1,-3)"},
        {B::ModeValeSplash, true, 2, 0, "5 (4,7,1,-3)"},
        {B::ModeValeSplash, true, 1, 0, "7 (7,1,1,-3)"},
        {B::ModeValeSplash, true, 1, 2, "8 (7,1,0,0)"},
        {B::ModeValeSplash, false, 1, 2, "2 (2,7,0,-3)"},
        {B::ModeAmbermoor, true, 1, INT64_C(4294967296), "5 (2,7,0,-3)"},
        {0, true, 1, 0, "-2147483648"},
    };
    for (const Row& r : rows) {
        B builder;
        builder.setMode(r.mode);
        builder.setUsesNeighbourhood(true);
        S score;
        // Starting from a reset score shows whether a candidate was offered at all: mode 0 leaves
        // the reset tag in place.
        score.reset();
        (r.progress ? builder.beginProgress(false) : builder.beginClearSpace())
            .withGoal(r.goal)
            .withNeighbourhood(7)
            .withTopLevels(r.topLevels)
            .withWeakOrder(3)
            .buildTo(score);
        EXPECT_EQ(text(score), r.expected) << r.mode << " " << r.goal << " " << r.topLevels;
    }
    // Without setUsesNeighbourhood(true) the 7 enters as 0. Passing true to beginProgress gives
    // tag 6 where false gave 5.
    B off;
    off.setMode(B::ModeAlt);
    S score;
    score.reset();
    off.beginProgress(true).withNeighbourhood(7).withTargetChip().buildTo(score);
    EXPECT_EQ(text(score), "6 (0,0,1,0) chip") << "the neighbourhood switch is off";
}

// The cells of a scan and the scores made of them, with the neighbourhood switch on.
TEST(EvalScoreTest, CellsScoreByWhatTheHitClearsInEveryMode) {
    struct Row {
        int32_t mode;
        std::array<const char*, 5> cells;
    };
    // Cells: a plain chip, a mine, a chip under a 2-level cover, the three-layer cell, a
    // hostile chip. The one-row board is all rim (2000000); the second covered cell lies
    // behind the first (1999998) and the hostile chip behind both (1999996).
    const std::vector<Row> rows{
        {B::ModeAmbermoor,
         {"2 (0,0,1,0) chip", "1 (0,0,1,0) chip", "5 (0,2000000,1,0)", "5 (0,1999998,1,0)",
          "5 (0,1999996,1,0) chip"}},
        {B::ModeAlt,
         {"2 (0,0,1,0) chip", "1 (0,0,1,0) chip", "5 (2000000,0,1,0)", "5 (1999998,0,1,0)",
          "5 (1999996,0,1,0) chip"}},
        {B::ModeValeSplash,
         {"2 (0,0,1,0) chip", "1 (0,0,1,0) chip", "5 (0,2000000,1,0)", "5 (0,1999998,1,0)",
          "5 (0,1999996,1,0) chip"}},
    };
    // The modes agree on the tags; Alt only swaps the first two extras. A mine gets tag 1 and so
    // ranks below a plain chip with 2. The covered cells print no "chip", although a chip lies
    // under the cover.
    for (const Row& r : rows) {
        MissileScanRig rig(1, 5);
        rig.builder.setMode(r.mode);
        rig.builder.setUsesNeighbourhood(true);
        rig.plainChip(0, 0);
        rig.cell(0, 1).putChip(rig.field, MineChip::Make(rig.field));
        rig.bound(0, 2, CoverBound::TYPE_HONEY, 1);
        rig.plainChip(0, 2);
        rig.bound(0, 3, CoverBound::TYPE_HONEY, 1);
        rig.plainChip(0, 3);
        rig.cell(0, 3).putTile(TileEngineIce::Make(rig.field, 0));
        FakeChip* bad = FakeChip::Make();
        bad->badGuy = true;
        rig.cell(0, 4).putChip(rig.field, bad);
        rig.scan();
        for (int32_t c = 0; c < 5; ++c)
            EXPECT_EQ(text(rig.evaluation(0, c).score), r.cells[static_cast<size_t>(c)])
                << r.mode << " cell " << c;
    }
}

TEST(EvalScoreTest, LevelsAboveALayerAreSummedIn64Bits) {
    // A hand-made evaluation: two layers that offer nothing, 2147483647 and 1 levels, over a
    // tile. The tile has 2147483648 levels above it, so its top is not clear.
    MissileScanRig rig(1, 1);
    rig.scan();
    CellEvaluation& e = rig.evaluation(0, 0);
    // Layers are added from the top down, so the tile added last has the other two above it:
    // 2147483647 + 1 = 2147483648. A 32-bit sum would turn negative; here the third extra must be
    // 0.
    e.addStack(L::Make(INT32_MAX, 0, 0));
    e.addStack(L::Make(1, 0, 0));
    e.addStack(L::Make(1, L::ContentTile, 0));
    MissileScanContext context = rig.search().context();
    DistanceData jam(rig.field, {});
    DistanceData cube(rig.field, {});
    MissileTargetScorer scorer(rig.search().queries(), context, jam, cube);
    S score;
    scorer.evaluationToScore(e, score, rig.builder);
    EXPECT_EQ(text(score), "5 (0,0,0,0)");
}

}  // namespace
