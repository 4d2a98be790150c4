/*
 * Checks which cell a missile picks, what the pick costs in generator draws, and what a scan
 * leaves in the evaluations. The choice goes through findTargetForSource, which scans, chooses and
 * clears the scan again; tests of hit areas, lock counts and reuse open a scan themselves and read
 * it before it is cleared. Where cells tie, the expected draws are made on a copy of the engine
 * generator and the two states are compared afterwards. The last tests hold the search against a
 * plain reading of the selection rule and against the scan of a fresh rig.
 */
#include "match3/engine/trigger/missile/MissileTargetSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "match3/engine/EngineRNG.h"
#include "match3/engine/support/AlternatePreset.h"
#include "match3/engine/trigger/missile/MissileScanRig.h"
#include "match3/engine/trigger/missile/ScoreTuple.h"

using namespace match3;
using namespace match3::testing;

namespace {

using S = EvalScore;
using Search = MissileTargetSearch;

// A cover that ends arrows and takes every hit.
class DisarmingCover : public Cover {
public:
    // The test makes this cover with plain new, so it frees itself here once the base class has
    // finished. Nothing may touch the object after this call.
    void dispose() override {
        Cover::dispose();
        delete this;
    }
    int32_t getLayer() const override { return 3; }
    bool willAcceptHit(Field&, const HitSource&) const override { return true; }
    // This answer is what ends a line's ray in the shape test below.
    bool willDisarmArrow(Field&) const override { return true; }
};

// The colour index is (r + c) % 3, so neighbours in a row or column differ: row 0 reads 0, 1, 2, 0
// and row 1 reads 1, 2, 0, 1.
void fillChips(MissileScanRig& rig, int32_t rows, int32_t columns) {
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c)
            rig.plainChip(r, c, (r + c) % 3);
}

// Tells which piece pointers of the target are set. An area target such as a bomb has neither, and
// then only "row,column" is left.
std::string at(const MissileTarget* target) {
    if (!target)
        return "none";
    return std::to_string(target->cell->row) + "," + std::to_string(target->cell->column) +
           (target->chip ? " chip" : "") + (target->cover ? " cover" : "");
}

TEST(MissileTargetSearchTest, ASingleCellIsTheAnswerWithoutAdvancingTheGenerator) {
    MissileScanRig rig(1, 1);
    rig.plainChip(0, 0);
    // The state is compared as text because one surplus draw would change the numbers drawn after
    // it, even when the chosen cell is right.
    const std::string before = rig.engine.rng().stateToString();
    EXPECT_EQ(at(rig.search().findTargetForSource(*rig.hit, Search::TYPE_NORMAL, nullptr)),
              "0,0 chip");
    EXPECT_EQ(rig.engine.rng().stateToString(), before);
    EXPECT_EQ(rig.search().getCellEvaluation(&rig.cell(0, 0)), nullptr) << "the scan is cleared";
}

TEST(MissileTargetSearchTest, AScanLeftOpenIsClearedByTheNextScan) {
    MissileScanRig rig(1, 1);
    rig.plainChip(0, 0);
    rig.search().scanTargetForSource(*rig.hit, rig.builder);
    // No clearScan() lies between the two scans. If the second one added to the stack of the
    // first, the chip would show up as two layers.
    rig.search().scanTargetForSource(*rig.hit, rig.builder);
    EXPECT_EQ(rig.layers(0, 0), (std::vector<std::string>{"1 c64 b4 pass"}));
}

TEST(MissileTargetSearchTest, TyingCellsAreDrawnInScanOrderWithTheEngineGenerator) {
    // Three plain chips score alike: the first costs a draw of bound 1 (none taken), the
    // second one of bound 2, the third one of bound 3; a draw of 0 takes the cell.
    std::set<std::string> chosen;
    for (int32_t advance = 0; advance < 12; ++advance) {
        MissileScanRig rig(1, 3);
        fillChips(rig, 1, 3);
        // Moves the generator on by a different number of draws in each round, so the ties below
        // are decided from twelve different states.
        for (int32_t i = 0; i < advance; ++i)
            rig.engine.rng().nextInt(1000);
        // The copy is taken after the advance and before the search, so both generators start from
        // the same state.
        EngineRNG expected = rig.engine.rng();
        // Column 0 holds the place until a later draw of 0 replaces it. It stays with chance 1/2 *
        // 2/3 = 1/3, column 1 wins with 1/2 * 2/3 = 1/3 and column 2 with 1/3, so the three ties
        // are equally likely.
        int32_t column = 0;
        if (expected.nextInt(2) == 0)
            column = 1;
        if (expected.nextInt(3) == 0)
            column = 2;
        const std::string answer =
            at(rig.search().findTargetForSource(*rig.hit, Search::TYPE_NORMAL, nullptr));
        EXPECT_EQ(answer, "0," + std::to_string(column) + " chip") << advance;
        EXPECT_EQ(rig.engine.rng().stateToString(), expected.stateToString()) << advance;
        chosen.insert(answer);
    }
    EXPECT_GE(chosen.size(), 2u) << "the draws do pick different cells";
}

TEST(MissileTargetSearchTest, ABetterCellIsTakenWithoutDrawsAndAimsAtItsCover) {
    MissileScanRig rig(1, 3);
    fillChips(rig, 1, 3);
    // The honey cell beats the chip at column 0, and the chip at column 2 then loses to it. The
    // target names the cover and leaves the chip pointer null, although there is a chip under the
    // cover.
    rig.bound(0, 1, CoverBound::TYPE_HONEY, 0);
    const std::string before = rig.engine.rng().stateToString();
    EXPECT_EQ(at(rig.search().findTargetForSource(*rig.hit, Search::TYPE_NORMAL, nullptr)),
              "0,1 cover");
    EXPECT_EQ(rig.engine.rng().stateToString(), before) << "two new bests, one loser: no draw";
}

TEST(MissileTargetSearchTest, ARetargetNeedsAStrictlyHigherTagAndAnInactiveOneChoosesAfresh) {
    MissileScanRig rig(1, 4);
    fillChips(rig, 1, 4);
    rig.bound(0, 1, CoverBound::TYPE_HONEY, 0);
    Search& search = rig.search();
    // The last argument is the cell already aimed at, and a null result means that no cell beats
    // it. Cell (0,1) is itself the best one here, so nothing does.
    EXPECT_EQ(at(search.findTargetForSource(*rig.hit, Search::TYPE_NORMAL, &rig.cell(0, 1))),
              "none")
        << "the same cell again";
    EXPECT_EQ(at(search.findTargetForSource(*rig.hit, Search::TYPE_NORMAL, &rig.cell(0, 0))),
              "0,1 cover")
        << "progress beats clearing space";
    // A second covered cell of the same tag but a better... the same extras: the tag counts.
    rig.bound(0, 2, CoverBound::TYPE_HONEY, 0);
    const MissileTarget* t =
        search.findTargetForSource(*rig.hit, Search::TYPE_NORMAL, &rig.cell(0, 2));
    EXPECT_EQ(at(t), "none") << "an equal tag elsewhere does not replace the target";
    // The previous target left the active frame: no score of it to beat.
    rig.field.setActiveFrame(0, 0, 0, 2);
    // The frame now ends at column 2, which leaves the previous target at column 3 outside it.
    EXPECT_FALSE(rig.cell(0, 3).active);
    t = search.findTargetForSource(*rig.hit, Search::TYPE_NORMAL, &rig.cell(0, 3));
    ASSERT_NE(t, nullptr);
    // Both honey cells score alike, so a draw decides between them and either one is a right
    // answer.
    EXPECT_TRUE(t->cell == &rig.cell(0, 1) || t->cell == &rig.cell(0, 2));
}

TEST(MissileTargetSearchTest, TheModeFollowsThePresetAndTheSplashAndTheTypeSetsTheNeighbourhood) {
    struct Row {
        const Match3EnginePreset* preset;
        int32_t splash;
        int32_t type;
        int32_t mode;
        bool neighbourhood;
    };
    // The second and third rows share a preset and differ in the splash phase: phase 0 leaves the
    // preset's own mode, phase 2 puts the splash mode in its place. The neighbourhood depends on
    // the type alone, on for the two normal types and off for the bomb and the line.
    const std::vector<Row> rows{
        {&EnginePresetRegistry::Ambermoor, 0, Search::TYPE_NORMAL, EvalScoreBuilder::ModeAmbermoor,
         true},
        {&alternatePiecesPreset(), 0, Search::TYPE_ALT_NORMAL, EvalScoreBuilder::ModeAlt, true},
        {&alternatePiecesPreset(), 2, Search::TYPE_ALT_BOMB, EvalScoreBuilder::ModeValeSplash,
         false},
        {&EnginePresetRegistry::Ambermoor, 0, Search::TYPE_ALT_LINE_H,
         EvalScoreBuilder::ModeAmbermoor, false},
    };
    for (const Row& r : rows) {
        MissileScanRig rig(1, 2, *r.preset);
        fillChips(rig, 1, 2);
        rig.field.setValeSplashPhase(r.splash);
        // The target is ignored here. The call matters because it sets up the search's own
        // builder, which keeps its settings after the scan is cleared and is not the rig's
        // builder.
        rig.search().findTargetForSource(*rig.hit, r.type, nullptr);
        EXPECT_EQ(rig.search().scoreBuilder().getMode(), r.mode) << r.type;
        EXPECT_EQ(rig.search().scoreBuilder().usesNeighbourhood(), r.neighbourhood) << r.type;
        rig.field.setValeSplashPhase(0);
    }
}

TEST(MissileTargetSearchTest, ShapesVisitTheSquareAndTheRaysUpToAnArrowStopper) {
    MissileScanRig rig(5, 5);
    fillChips(rig, 5, 5);
    // The scan has to stay open while tuples are built, since a tuple points at the evaluations of
    // the cells it visits.
    rig.scan();
    ScoreTuple tuple;
    // The square reaches two cells each way and is cut at the edge of the field. Around (0,0) that
    // leaves rows 0 to 2 and columns 0 to 2, 9 cells; around (2,2) all 25 fit.
    rig.search().buildTupleForType(Search::TYPE_ALT_BOMB, rig.cell(0, 0), tuple);
    EXPECT_EQ(tuple.totalCells(), 9);
    EXPECT_EQ(tuple.selfScore, &rig.evaluation(0, 0));
    // The same tuple is filled again without a reset by the test, so a build must start from
    // empty: 25 cells, not 9 + 25.
    rig.search().buildTupleForType(Search::TYPE_ALT_BOMB, rig.cell(2, 2), tuple);
    EXPECT_EQ(tuple.totalCells(), 25);
    rig.search().buildTupleForType(Search::TYPE_ALT_LINE_V, rig.cell(1, 3), tuple);
    EXPECT_EQ(tuple.totalCells(), 5);

    MissileScanRig line(1, 8);
    fillChips(line, 1, 8);
    line.cell(0, 5).putCover(line.field, new DisarmingCover());
    line.scan();
    line.search().buildTupleForType(Search::TYPE_ALT_LINE_H, line.cell(0, 0), tuple);
    EXPECT_EQ(tuple.totalCells(), 6) << "cells 0 to 5; the stopper is visited, 6 and 7 not";
    line.search().buildTupleForType(Search::TYPE_ALT_LINE_H, line.cell(0, 5), tuple);
    EXPECT_EQ(tuple.totalCells(), 8) << "the centre does not stop its own rays";
    // The ray runs left from column 7 and ends on the stopper, which gives columns 7, 6 and 5.
    line.search().buildTupleForType(Search::TYPE_ALT_LINE_H, line.cell(0, 7), tuple);
    EXPECT_EQ(tuple.totalCells(), 3);
}

TEST(MissileTargetSearchTest, ALineAcrossAFrameWiderThanTwentyFiveCellsHoldsEveryCell) {
    MissileScanRig rig(1, 30);
    fillChips(rig, 1, 30);
    rig.scan();
    ScoreTuple tuple;
    // A full bomb square has 25 cells, but a line has no such limit: 12 cells to the left of
    // column 12, the cell itself and 17 to the right make 30.
    rig.search().buildTupleForType(Search::TYPE_ALT_LINE_H, rig.cell(0, 12), tuple);
    EXPECT_EQ(tuple.totalCells(), 30);
    rig.search().clearScan();
    EXPECT_NE(rig.search().findTargetForSource(*rig.hit, Search::TYPE_ALT_LINE_H, nullptr),
              nullptr);
}

TEST(MissileTargetSearchTest, TheBombSquareThatHoldsTheCoveredCellAndMostCellsWins) {
    MissileScanRig rig(5, 5);
    fillChips(rig, 5, 5);
    // In a 5 by 5 field a square around any cell reaches (2,2), so all candidates hit the cover
    // and the number of cells decides. The centre gets 25, while (1,2) gets only 4 rows of 5,
    // which is 20.
    rig.bound(2, 2, CoverBound::TYPE_HONEY, 0);
    EXPECT_EQ(at(rig.search().findTargetForSource(*rig.hit, Search::TYPE_ALT_BOMB, nullptr)),
              "2,2");
}

TEST(MissileTargetSearchTest, HitAreasCompareBySumsOfHitScoresThenNeighbourhoodThenCells) {
    // Keeps the evaluations made by the lambda, because the tuples do not release them. They are
    // disposed after the last comparison.
    std::vector<CellEvaluation*> made;
    auto evaluation = [&](int32_t tag) {
        CellEvaluation* e = CellEvaluation::Make();
        e->score.addScore(tag);
        made.push_back(e);
        return e;
    };
    ScoreTuple three, one;
    for (int32_t i = 0; i < 3; ++i)
        three.visit(nullptr, evaluation(S::ScoreProgress), nullptr);
    // Three progress cells add up to 300, so 100 each. One time-sensitive cell and a miss reach
    // 301, so the area with fewer cells wins by a single point.
    one.visit(nullptr, evaluation(S::ScoreProgressTimeSensitive), nullptr);
    one.visit(nullptr, evaluation(S::ScoreMiss), nullptr);
    three.finalize();
    one.finalize();
    EXPECT_EQ(Search::compareTuples(one, three), 1) << "301 against 300";
    EXPECT_EQ(Search::compareTuples(three, one), -1);

    ScoreTuple a, b, empty;
    // Both areas visit the same two scores in opposite order, so neither the sum nor the cell
    // count can part them. Only the neighbourhood of 5 given to b can.
    a.visit(nullptr, evaluation(S::ScoreProgress), nullptr);
    a.visit(nullptr, evaluation(S::ScoreClearSpace), nullptr);
    b.visit(nullptr, evaluation(S::ScoreClearSpace), nullptr);
    b.visit(nullptr, evaluation(S::ScoreProgress), nullptr);
    b.neighbourhood = 5;
    a.finalize();
    b.finalize();
    EXPECT_EQ(Search::compareTuples(b, a), 1) << "equal sums: the neighbourhood decides";
    // An area that visited nothing loses to one with hits and ties with itself, also without a
    // call to finalize().
    EXPECT_EQ(Search::compareTuples(empty, a), -1);
    EXPECT_EQ(Search::compareTuples(empty, empty), 0);
    for (CellEvaluation* e : made)
        e->dispose();
}

}  // namespace

// A scan counts the locks per cell once; each scan must see the counts of the list as it is
// then, and the questions asked after the scan read the list again.
TEST(MissileTargetSearchTest, AScanSeesTheLockCountsOfTheListAsItIsThen) {
    MissileScanRig rig(3, 4);
    fillChips(rig, 3, 4);
    // Level 2 stands for 3 levels here and level 1 for 2 levels, which are the numbers the lock
    // counts are held against below.
    rig.bound(0, 0, CoverBound::TYPE_HONEY, 2);
    rig.bound(1, 2, CoverBound::TYPE_HONEY, 1);
    // Counts straight from the live list at the moment of the call, so the expected value moves
    // with each change made to the locks.
    const auto listCount = [&rig](const EngineCell& cell) {
        const std::vector<EngineCell*>& list = rig.locks().targetedCells;
        return static_cast<int32_t>(std::count(list.begin(), list.end(), &cell));
    };
    const auto expectCounts = [&](const char* stage) {
        rig.scan();
        for (int32_t r = 0; r < 3; ++r) {
            for (int32_t c = 0; c < 4; ++c) {
                const CellEvaluation& e = rig.evaluation(r, c);
                EXPECT_EQ(e.targetedCount, listCount(rig.cell(r, c))) << stage << " " << r << c;
                if (rig.cell(r, c).covers.top) {
                    // A cover with as many locks as levels reads as unbreakable. At the first
                    // stage (1,2) has 1 lock against 2 levels and stays breakable; at the second
                    // it has 2 against 2 and flips.
                    EXPECT_EQ(
                        e.topStack && e.topStack->content == EvaluationStack::ContentUnbreakable,
                        listCount(rig.cell(r, c)) >=
                            rig.cell(r, c).covers.top->getLevels(rig.field))
                        << stage << " overtargeted " << r << c;
                }
            }
        }
    };
    rig.lock(0, 0, 2);
    rig.lock(1, 2);
    rig.lock(2, 3, 3);
    expectCounts("first");
    auto& list = rig.locks().targetedCells;
    // Takes out a single entry, so (0,0) goes from 2 locks to 1. A count carried over from the
    // first scan would still say 2.
    list.erase(std::find(list.begin(), list.end(), &rig.cell(0, 0)));
    rig.lock(1, 2);
    rig.lock(0, 3);
    expectCounts("changed");
    // These locks come after the scan, whose evaluation of (2,0) has a count of 0. An answer of 2
    // can only come from the list itself.
    rig.lock(2, 0, 2);
    EXPECT_EQ(rig.search().estimateTargeted(&rig.cell(2, 0)), 2) << "after the scan, the list";
    EXPECT_EQ(rig.search().estimateTargeted(&rig.cell(0, 0)), 1);
}

TEST(MissileTargetSearchTest, EvaluationsAreKeptBetweenScansAndComeBackBlank) {
    MissileScanRig rig(2, 3);
    fillChips(rig, 2, 3);
    rig.bound(0, 1, CoverBound::TYPE_HONEY, 2);
    rig.lock(1, 2);
    // One text per cell in row order, so cell (r, c) stands at index r * 3 + c: (0,1) is entry 1
    // and (1,2) is entry 5.
    const auto describe = [&rig] {
        std::vector<std::string> out;
        for (int32_t r = 0; r < 2; ++r) {
            for (int32_t c = 0; c < 3; ++c) {
                std::string text = scoreText(rig.evaluation(r, c).score) + " t" +
                                   std::to_string(rig.evaluation(r, c).targetedCount);
                for (const std::string& layer : rig.layers(r, c))
                    text += " | " + layer;
                out.push_back(text);
            }
        }
        return out;
    };
    rig.scan();
    // Kept for its address only, to be compared with the evaluation that the next scan hands out
    // for the same cell.
    const CellEvaluation* first = &rig.evaluation(0, 0);
    const std::vector<std::string> before = describe();
    rig.search().clearScan();
    EXPECT_EQ(rig.search().getCellEvaluation(&rig.cell(0, 0)), nullptr) << "the scan is cleared";
    rig.scan();
    EXPECT_EQ(&rig.evaluation(0, 0), first) << "the same evaluation serves the next scan";
    EXPECT_EQ(describe(), before) << "a scan of the same board reads the same";

    // Drops the lock on (1,2) and adds a cover on (0,0), so both a count that must fall back to
    // zero and a stack that must grow are tested on reused evaluations.
    rig.locks().targetedCells.clear();
    rig.bound(0, 0, CoverBound::TYPE_HONEY, 1);
    rig.scan();
    std::vector<std::string> after = describe();
    EXPECT_EQ(rig.evaluation(1, 2).targetedCount, 0) << "no lock is left from the last scan";
    EXPECT_EQ(rig.layers(0, 0).size(), 2u) << "the new cover and the chip, nothing older";
    EXPECT_NE(after[0], before[0]);
    // The cover next door leaves the description of (0,1) as it was.
    EXPECT_EQ(after[1], before[1]);
}

namespace {

// The board, row by row: '.' a bare cell, 'c' a plain chip, 'H' a plain chip under a 1-level
// honey cover, 'L' a bare cell with a lock on it, 'l' a plain chip with a lock on it.
void layBoard(MissileScanRig& rig, const std::vector<std::string>& rows) {
    for (int32_t r = 0; r < static_cast<int32_t>(rows.size()); ++r) {
        for (int32_t c = 0; c < static_cast<int32_t>(rows[static_cast<size_t>(r)].size()); ++c) {
            const char at = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            // A letter can pass more than one of these tests: 'H' lays a chip and then its cover,
            // 'l' a chip and then a lock, 'L' only a lock, and '.' passes none.
            if (at == 'c' || at == 'H' || at == 'l')
                rig.plainChip(r, c, (r + c) % 3);
            if (at == 'H')
                rig.bound(r, c, CoverBound::TYPE_HONEY, 0);
            if (at == 'L' || at == 'l')
                rig.lock(r, c);
        }
    }
}

// The direct choice as the selection rule reads, from a full scan of the board: every active
// cell in scan order compared with the best so far, a draw for each one that beats or ties it.
// Also checks that each bare cell was evaluated as the general walk would leave it.
std::string referenceChoice(MissileScanRig& rig, EngineRNG& rng) {
    Search& search = rig.search();
    // These are the settings findTargetForSource uses for a normal missile with the Ambermoor
    // preset. With others the reference would rank the cells by different scores.
    search.scoreBuilder().setMode(EvalScoreBuilder::ModeAmbermoor);
    search.scoreBuilder().setUsesNeighbourhood(true);
    search.clearScan();
    search.scanTargetForSource(*rig.hit, search.scoreBuilder());
    // The score to beat and the chosen cell are kept apart: best stays on the first cell of a
    // tying group, while a draw may move chosen to a later cell with an equal score.
    const CellEvaluation* best = nullptr;
    const EngineCell* chosen = nullptr;
    int32_t count = 0;
    for (const EngineCell* cell : rig.field.activeCells) {
        const CellEvaluation& e = *search.getCellEvaluation(cell);
        if (!cell->covers.top && !cell->incomingChip) {
            EXPECT_EQ(e.topStack, nullptr) << cell->row << "," << cell->column;
            EXPECT_EQ(e.blocks, 0);
            EXPECT_EQ(e.neighbourhood, e.selfNeighbourhood);
            EXPECT_EQ(e.score.tag, EvalScore::NoScore);
            // The score carries the lock count too, which is how a locked bare cell loses to an
            // unlocked one although both have no score.
            EXPECT_EQ(e.score.targetedCount, search.estimateTargeted(cell));
        }
        // The first cell has nothing to beat and counts as better, so best and chosen are set from
        // then on. A field without active cells would leave both null for the lines below.
        const int32_t c = best ? EvalScore::Compare(e.score, best->score) : 1;
        if (c > 0) {
            best = &e;
            count = 0;
        }
        // The first operand spares losing cells a draw. A new best has count reset to 0 and draws
        // with bound 1, which can only give 0, so it is taken; the third cell of a tie draws with
        // bound 3 and replaces the choice one time in three.
        if (c >= 0 && rng.nextInt(++count) == 0)
            chosen = cell;
    }
    // Has to be read before clearScan(), while the evaluation behind best still holds its score.
    const char* piece = best->score.targetsChip ? (chosen->incomingChip ? " chip" : "")
                                                : (chosen->covers.top ? " cover" : "");
    search.clearScan();
    return std::to_string(chosen->row) + "," + std::to_string(chosen->column) + piece;
}

}  // namespace

// Bare cells tie among themselves until the first chip beats them, chips tie until the cover
// beats them, locked cells lose to their equals: the search must draw exactly as the rule
// over a full evaluation of every cell, for any state of the generator.
TEST(MissileTargetSearchTest, BareCellsAndTiesDrawAsTheRuleOverEveryCell) {
    // The second board has a single honey cell, which wins for each generator state. The third has
    // no chips, so the answer is a bare cell with neither piece set.
    const std::vector<std::vector<std::string>> boards = {
        {".....", ".L...", "cclcc", "ccccc"},
        {"..L..", ".....", "ccHcc", "clccc"},
        {"L....", "....."},
        {"cc.cc", "..l..", "c...c"},
    };
    std::set<std::string> chosen;
    for (size_t b = 0; b < boards.size(); ++b) {
        for (int32_t advance = 0; advance < 8; ++advance) {
            MissileScanRig rig(static_cast<int32_t>(boards[b].size()),
                               static_cast<int32_t>(boards[b][0].size()));
            layBoard(rig, boards[b]);
            for (int32_t i = 0; i < advance; ++i)
                rig.engine.rng().nextInt(1000);
            EngineRNG expected = rig.engine.rng();
            // The reference draws from the copy, so the engine's own generator is still in its
            // starting state when the search runs after it.
            const std::string reference = referenceChoice(rig, expected);
            const MissileTarget* target =
                rig.search().findTargetForSource(*rig.hit, Search::TYPE_NORMAL, nullptr);
            const std::string answer = at(target);
            EXPECT_EQ(answer, reference) << b << " " << advance;
            EXPECT_EQ(rig.engine.rng().stateToString(), expected.stateToString())
                << b << " " << advance;
            // The board index keeps equal coordinates on different boards apart. The honey board
            // adds one entry, so the other three must give at least five between them.
            chosen.insert(std::to_string(b) + ":" + answer);
        }
    }
    EXPECT_GE(chosen.size(), 6u) << "the draws pick different cells on the tying boards";
}

namespace {

// Every field of every evaluation of the current scan, cell by cell.
std::vector<std::string> describeScan(MissileScanRig& rig, int32_t rows, int32_t columns) {
    std::vector<std::string> out;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            const CellEvaluation& e = rig.evaluation(r, c);
            std::string text = std::to_string(r) + "," + std::to_string(c) + " " +
                               scoreText(e.score) + " st" + std::to_string(e.score.targetedCount);
            for (const int32_t v :
                 {e.flags, e.selfNeighbourhood, e.neighbourhood, e.targetedCount,
                  e.roadBlockedOrder, e.roadFoodReserve, e.diamondState, e.blocks})
                text += " " + std::to_string(v);
            for (const std::string& layer : rig.layers(r, c))
                text += " | " + layer;
            // Checked here and left out of the text: the texts of two rigs are compared with each
            // other, and their cells have different addresses.
            EXPECT_EQ(e.cell, &rig.cell(r, c)) << text;
            out.push_back(text);
        }
    }
    return out;
}

}  // namespace

// A scan keeps the evaluations of the cells that were bare at the last one and writes only
// their own fields again: after any change of chips, covers and locks between two scans, every
// evaluation reads as a fresh search's scan of the new board.
TEST(MissileTargetSearchTest, AScanAfterChangesReadsAsAFreshScanOfTheNewBoard) {
    struct Case {
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        // Chips arrive in bare cells and leave others bare.
        {{"cc..", "c..c", "...."}, {".c.c", "c...", "cc.."}},
        // Covers go on bare cells and on chips; the neighbour scores around them change.
        {{"....", "cccc", "...."}, {".H..", "cHcc", "..H."}},
        // Locks come, go and move on bare cells and chips.
        {{"L..l", "cc..", "..L."}, {".L.c", "lc.L", "...."}},
        // A board that empties, and one that fills.
        {{"cccl", "cccc", "cLcc"}, {"....", "....", "...."}},
        {{"....", "L...", "...."}, {"cccc", "Hccl", "cccc"}},
    };
    const auto chipAt = [](char at) { return at == 'c' || at == 'H' || at == 'l'; };
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& t = cases[k];
        const int32_t rows = static_cast<int32_t>(t.after.size());
        const int32_t columns = static_cast<int32_t>(t.after[0].size());
        // This rig has never scanned another board, so its evaluations cannot hold anything left
        // from one.
        MissileScanRig fresh(rows, columns);
        layBoard(fresh, t.after);
        fresh.scan();
        const std::vector<std::string> expected = describeScan(fresh, rows, columns);

        MissileScanRig rig(rows, columns);
        layBoard(rig, t.before);
        rig.scan();
        rig.search().clearScan();
        // The list is emptied and then built again from the new board. Otherwise a cell locked on
        // both boards would count two locks.
        rig.locks().targetedCells.clear();
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                const char was = t.before[static_cast<size_t>(r)][static_cast<size_t>(c)];
                const char now = t.after[static_cast<size_t>(r)][static_cast<size_t>(c)];
                ASSERT_FALSE(was == 'H' && now != 'H') << "no case takes a cover off";
                // Extracting hands the chip back to the caller, who must dispose it. Where both
                // boards have a chip it stays, and its colour is right because it depends only on
                // the position.
                if (chipAt(was) && !chipAt(now))
                    rig.cell(r, c).extractChip(rig.field)->dispose();
                if (!chipAt(was) && chipAt(now))
                    rig.plainChip(r, c, (r + c) % 3);
                // Comes after the chip step, so a cell that goes from '.' to 'H' gets its chip
                // first and the cover over it, as layBoard does.
                if (now == 'H' && was != 'H')
                    rig.bound(r, c, CoverBound::TYPE_HONEY, 0);
                if (now == 'L' || now == 'l')
                    rig.lock(r, c);
            }
        }
        rig.scan();
        EXPECT_EQ(describeScan(rig, rows, columns), expected) << "case " << k;
    }
}
