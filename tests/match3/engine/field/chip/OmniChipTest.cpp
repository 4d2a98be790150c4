/*
 * Plays small boards with an omni chip on them and compares the outcome, tick by tick, with golden
 * schedules, log lines and generator outputs. A typical test builds a ChipRig, attaches a
 * SingularitySpy to its engine, places chips, queues callbacks with rig.at and lets rig.finish
 * play the turn. The callbacks look at state in mid-turn, while the spy's records are mostly read
 * afterwards. Order matters in the setup: the generator is seeded before the hit, and a donor chip
 * must sit in its cell while it is melded, because the omni takes its fused cell from there.
 */
#include "match3/engine/field/chip/OmniChip.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/SingularityHelper.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/field/toggle/JewelManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/SingularitySpy.h"
#include "match3/engine/trigger/NukePattern.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/level/Direction.h"

using namespace match3;
using namespace match3::testing;

namespace {

// From tests/tools/singularity_golden.py (seed 99, the game's constants). Boards of 2x4 with
// the omni at 0,0; the hit comes at tick 100, so the schedule starts at 100 + OmniExplodeTime.
const Scheduled kOmniNone[] = {
    {-1, 3300, 65536, 0},
    {-1, 3800, 8192, 0},
    {-2, 6800, 64, 2500},
};
// The closing rows fall at 3300, 3800 and 6800, the same times as with one captured chip, so an
// empty board does not shorten the sequence.
const int32_t kOmniNoneNext = 51227;
// A row is chip, time after the explosion, action type and delay. The chip is an index into the
// captured chips, -1 for no chip and -2 for the omni itself. The delay counts from the row's own
// time: the link at 1500 with delay 800 leads to the rows at 2300, and 2300 + 1500 gives the end
// row at 3800.
const Scheduled kOmniOne[] = {
    {0, 2300, 32768, 2500}, {0, 1500, 512, 800}, {0, 2300, 128, 1500},
    {-1, 3300, 65536, 0},   {-1, 3800, 8192, 0}, {-2, 6800, 64, 2500},
};
const int32_t kOmniOneNext = 51227;
// The links start at 1500, 3000 and 4408, so the steps shrink from 1500 to 1408. The delays make
// up for it: 2300 + 4408, 3800 + 2908 and 5208 + 1500 all give 6708, the time of the end row, so
// the three chips go off together.
const Scheduled kOmniThree[] = {
    {0, 2300, 32768, 5408}, {0, 1500, 512, 800},  {0, 2300, 128, 4408},   {1, 3800, 32768, 3908},
    {1, 3000, 512, 800},    {1, 3800, 128, 2908}, {2, 5208, 32768, 2500}, {2, 4408, 512, 800},
    {2, 5208, 128, 1500},   {-1, 6208, 65536, 0}, {-1, 6708, 8192, 0},    {-2, 9708, 64, 2500},
};
const int32_t kOmniThreeNext = 27096;
// Here the chips go off one after another. The charge rows give 2300 + 6695 = 8995, 3800 + 2908 =
// 6708 and 5208 + 2700 = 7908, so chip 1 fires first, then chip 2, then chip 0. Their type 4232 is
// 4096 + 128 + 8, so one row carries several action bits at once.
const Scheduled kOmniLine[] = {
    {0, 2300, 32768, 7695}, {0, 1500, 512, 800},   {0, 2300, 4232, 6695},  {1, 3800, 32768, 3908},
    {1, 3000, 512, 800},    {1, 3800, 4232, 2908}, {2, 5208, 32768, 3700}, {2, 4408, 512, 800},
    {2, 5208, 4232, 2700},  {-1, 6208, 65536, 0},  {-1, 6708, 8192, 0},    {-2, 9708, 64, 2500},
};
const int32_t kOmniLineDirections[] = {0, 0, 1};  // 0 horizontal, by charge time
const int32_t kOmniLineNext = 12591;
// The one-chip list with a single row added: type 16384 on the omni at 6800. It stands before the
// type 64 row of the same time, so the missiles leave before the omni is destroyed.
const Scheduled kOmniMine[] = {
    {0, 2300, 32768, 2500}, {0, 1500, 512, 800},  {0, 2300, 128, 1500}, {-1, 3300, 65536, 0},
    {-1, 3800, 8192, 0},    {-2, 6800, 16384, 0}, {-2, 6800, 64, 2500},
};
// Both chips go off at 5300, as 2300 + 3000 and 3800 + 1500. The row of type 2048 belongs to chip
// 0, the chip in the fused cell, and has no counterpart in the lists above.
const Scheduled kOmniRegular[] = {
    {0, 2300, 32768, 4000}, {0, 1500, 512, 800},  {0, 2300, 128, 3000}, {1, 3800, 32768, 2500},
    {1, 3000, 512, 800},    {1, 3800, 128, 1500}, {0, 5300, 2048, 0},   {-1, 4800, 65536, 0},
    {-1, 5300, 8192, 0},    {-2, 8300, 64, 2500},
};
const int32_t kOmniRegularNext = 51275;
// Link times of three chips and the times of pre-end, end and destroy, for changed budgets.
const int32_t kScaledLinks[] = {1500, 2534, 3505};
// The ends hang on the last link: 3505 + 1800 = 5305 for the pre-end, 500 more for the end and
// 3000 more for the destroy. The two lists below keep the same distances from 1500 and 1595.
const int32_t kScaledEnds[] = {5305, 5805, 8805};
const int32_t kNegativeBudgetLinks[] = {1500, 1500, 1500};
const int32_t kNegativeBudgetEnds[] = {3300, 3800, 6800};
const int32_t kSumUnder100Links[] = {1500, 1550, 1595};
const int32_t kSumUnder100Ends[] = {3395, 3895, 6895};

// Must stay the seed the golden tables were made with, or the orders, directions and next outputs
// no longer match.
constexpr int32_t kSeed = 99;
constexpr int32_t kHitTick = 100;

struct Cell {
    int32_t row;
    int32_t column;
    // Index into the engine's colours. The same colour in a mask is 1 << color, so index 2 is
    // matched by a hit with mask 4.
    int32_t color;
};

// Once the chip is put, it belongs to the board. Callers use the returned pointer to recognise the
// chip later and do not dispose of it.
NormalChip* plainAt(ChipRig& rig, const Cell& at) {
    NormalChip* chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(at.color));
    rig.cell(at.row, at.column)->putChip(rig.field, chip);
    return chip;
}

OmniChip* omniAt(ChipRig& rig, int32_t row, int32_t column) {
    OmniChip* omni = OmniChip::Make(rig.field);
    rig.cell(row, column)->putChip(rig.field, omni);
    return omni;
}

// A hit as an arrow of the colours would deal it.
void hitWith(ChipRig& rig, EngineCell* cell, int32_t colorMask) {
    // A mask of 0 makes a hit that names no colour, which leaves the choice of colour to the omni.
    // The hit is disposed of here, so no caller has to release one.
    HitSource* hit = HitSource::Make(HitSource::ID_LINE_ARROW, colorMask, 3, 0, cell);
    rig.field.doSingleCellHit(cell, hit);
    hit->dispose();
}

// The chips in scanline order: the cells are listed in that order.
std::vector<Chip*> chipsOf(ChipRig& rig, const std::vector<Cell>& cells) {
    std::vector<Chip*> out;
    // Only row and column are read. The call has to come after the chips are placed and before the
    // turn runs, since the pointers are what the schedule's chip indexes are resolved with.
    for (const Cell& c : cells)
        out.push_back(rig.cell(c.row, c.column)->currentChip);
    return out;
}

// Both spellings are needed: the log writes the begin of an action with "Signularity" and its end
// with "Singularity", so dropping one would lose half of each pair. The destroy part names Chip#1
// to keep the omni's own destruction and leave out that of the captured chip.
const std::vector<std::string> kSingularityParts = {"Singularity",
                                                    "Signularity",
                                                    "onChipTriggersEvent",
                                                    "onChipSupercharged",
                                                    "onChipDestroyed(Chip#1",
                                                    "onChipActivated",
                                                    "onChipMorphs"};

// Checks the schedule in two passes: what the singularity captured when it was built, and when
// each action then ran. The cases differ in how the colour is found: from the hit with nothing to
// capture, from the hit with one chip, and by the omni's own choice.
TEST(OmniChipTest, SingularityActionListsForNoneOneAndThreeChips) {
    struct Case {
        std::vector<Cell> board;
        // The captured cells in scanline order.
        std::vector<Cell> captured;
        int32_t hitColors;
        const Scheduled* rows;
        size_t count;
        // What nextInt(65536) must return once the schedule is built. A draw too many or too few
        // shifts the sequence, so this pins the number of draws even where the rows would come out
        // the same.
        int32_t next;
    };
    const std::vector<Case> cases = {
        {{}, {}, 1 << 2, kOmniNone, std::size(kOmniNone), kOmniNoneNext},
        // One chip: the colour choice draws nextInt(1) (one colour of weight 1) and the
        // explosion order its one nextInt(1); neither takes an output of the engine
        // generator, so its next output is the seed's first.
        {{{0, 2, 2}}, {{0, 2, 2}}, 1 << 2, kOmniOne, std::size(kOmniOne), kOmniOneNext},
        // Untouched: the colours 2 (three chips) and 4 (two) are both tried, in a weighted
        // random order (two draws), and 2 takes more; then three draws nextInt(3).
        {{{0, 1, 4}, {0, 2, 2}, {0, 3, 4}, {1, 0, 2}, {1, 2, 2}},
         {{0, 2, 2}, {1, 0, 2}, {1, 2, 2}},
         0,
         kOmniThree,
         std::size(kOmniThree),
         kOmniThreeNext},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        ChipRig rig(2, 4);
        SingularitySpy spy(rig.engine);
        // Seeded before the hit, because the explosion draws the colour and the order.
        rig.engine.rng().initialize(0, kSeed);
        OmniChip* omni = omniAt(rig, 0, 0);
        for (const Cell& at : c.board)
            plainAt(rig, at);
        const std::vector<Chip*> chips = chipsOf(rig, c.captured);
        rig.at(kHitTick, [&] { hitWith(rig, rig.cell(0, 0), c.hitColors); });
        const int32_t start = kHitTick + rig.constants.OmniExplodeTime;
        // One tick after the explosion the trigger exists and its rows are fixed, but none has
        // run: the earliest row in the three lists is at 1500.
        rig.at(start + 1, [&] {
            EXPECT_EQ(rig.engine.rng().nextInt(65536), c.next) << "case " << k;
            // A failed ASSERT leaves this callback alone, not the test. It guards the index and
            // the cast on the next line.
            ASSERT_EQ(rig.field.runningTriggers().size(), 1u);
            auto* singularity = static_cast<SingularityTrigger*>(rig.field.runningTriggers()[0]);
            EXPECT_EQ(singularity->sourceChip, omni);
            EXPECT_EQ(singularity->type, SingularityTrigger::TYPE_OMNI);
            // With nothing on the board the mask is 1, not the 1 << 2 that the hit carried.
            EXPECT_EQ(singularity->colorMask, c.board.empty() ? 1 : 1 << 2) << "case " << k;
            EXPECT_NE(singularity->tag, 0);
        });
        // Plays the queued callbacks, which refer to locals of this loop pass, so it has to run
        // before the pass ends.
        rig.finish();
        const std::vector<Scheduled> rows(c.rows, c.rows + c.count);
        spy.expectCaptures(rows, chips, omni);
        // Row times are relative, so start is added: a link at 1500 has to run at 100 +
        // OmniExplodeTime + 1500.
        spy.expectRuns(rows, start);
        EXPECT_TRUE(rig.field.runningTriggers().empty()) << "the singularity decayed";
        EXPECT_EQ(rig.cell(0, 0)->incomingChip, nullptr) << "the omni decayed";
    }
}

TEST(OmniChipTest, OneChipTranscript) {
    ChipRig rig(2, 4);
    SingularitySpy spy(rig.engine);
    OmniChip* omni = omniAt(rig, 0, 0);
    plainAt(rig, {0, 2, 2});
    rig.at(kHitTick, [&] { hitWith(rig, rig.cell(0, 0), 1 << 2); });
    // Between hit and explosion the omni is out of play: it can't be swapped, matched or dropped,
    // and a second activate returns false instead of starting another explosion.
    rig.at(kHitTick + 1, [&] {
        EXPECT_EQ(omni->state(), OmniChip::STATE_EXPLODING);
        EXPECT_EQ(omni->colorMask(), 1 << 2);
        EXPECT_FALSE(omni->canSwap());
        EXPECT_FALSE(omni->isReactive());
        EXPECT_FALSE(omni->isReadyToFall());
        EXPECT_FALSE(omni->activate(rig.field, 0, HitSource::ID_COMBO, 0));
        EXPECT_EQ(rig.cell(0, 0)->releaseTimestamp, kHitTick + rig.constants.OmniExplodeTime)
            << "locked until the explosion";
    });
    rig.finish();
    // Instances are numbered in the order of capture but run by time, and in capture order when
    // times are equal. With the rows of kOmniOne, instance 2 runs first at 1500, then 1 and 3 at
    // 2300, then 4, 5 and 6. The 1500 in the supercharge line is the delay of the third row.
    EXPECT_EQ(spy.linesWith(kSingularityParts),
              (std::vector<std::string>{
                  "23 onChipTriggersEventBegin(Chip#1, (chipevent:preomniExplosion))",
                  "24 onChipTriggersEventEnd()",
                  "23 onChipTriggersEventBegin(Chip#1, (chipevent:omniExplosion))",
                  "37 onSingularityCapturesChip(SingularityTrigger#1, SingularityActionInstance#1, "
                  "Chip#2)",
                  "37 onSingularityCapturesChip(SingularityTrigger#1, SingularityActionInstance#2, "
                  "Chip#2)",
                  "37 onSingularityCapturesChip(SingularityTrigger#1, SingularityActionInstance#3, "
                  "Chip#2)",
                  "37 onSingularityCapturesChip(SingularityTrigger#1, SingularityActionInstance#4, "
                  "none)",
                  "37 onSingularityCapturesChip(SingularityTrigger#1, SingularityActionInstance#5, "
                  "none)",
                  "37 onSingularityCapturesChip(SingularityTrigger#1, SingularityActionInstance#6, "
                  "Chip#1)",
                  "36 onChipSpawnsSingularity(Chip#1, EngineCell#1, SingularityTrigger#1)",
                  "24 onChipTriggersEventEnd()",
                  "38 onSignularityActsOnChipBegin(SingularityTrigger#1, "
                  "SingularityActionInstance#2, Chip#2)",
                  "39 onSingularityActsOnChipEnd()",
                  "38 onSignularityActsOnChipBegin(SingularityTrigger#1, "
                  "SingularityActionInstance#1, Chip#2)",
                  "39 onSingularityActsOnChipEnd()",
                  "38 onSignularityActsOnChipBegin(SingularityTrigger#1, "
                  "SingularityActionInstance#3, Chip#2)",
                  "61 onChipSupercharged(Chip#2, 1500, (activationevent:OmniRegular))",
                  "39 onSingularityActsOnChipEnd()",
                  "38 onSignularityActsOnChipBegin(SingularityTrigger#1, "
                  "SingularityActionInstance#4, none)",
                  "39 onSingularityActsOnChipEnd()",
                  "38 onSignularityActsOnChipBegin(SingularityTrigger#1, "
                  "SingularityActionInstance#5, none)",
                  "39 onSingularityActsOnChipEnd()",
                  "38 onSignularityActsOnChipBegin(SingularityTrigger#1, "
                  "SingularityActionInstance#6, Chip#1)",
                  "23 onChipTriggersEventBegin(Chip#1, (chipevent:singularity-decays))",
                  "44 onChipDestroyed(Chip#1, omni)",
                  "24 onChipTriggersEventEnd()",
                  "39 onSingularityActsOnChipEnd()",
                  "41 onSingularityDecays(SingularityTrigger#1)",
              }));
}

// Traced for the first case: the steps are 1500 and 1408, so S = 2908 and S / 100 = 29, while B /
// 100 = 20. That gives 1500 * 20 / 29 = 1034 and 1408 * 20 / 29 = 971 in whole numbers, and links
// at 1500, 2534 and 3505.
TEST(OmniChipTest, ActivationSpreadScalingAndItsTwoEdges) {
    // The budget B = OmniMaxActivationTime - OmniDelayTime - OmniLinkTime against the sum S of
    // the three chips' steps: scaled by (B / 100) / (S / 100); a negative budget counts as 0
    // (every link at OmniDelayTime, none in the past); a sum under 100 ticks (S / 100 = 0) is
    // not scaled.
    struct Case {
        int32_t maxActivation;
        int32_t seqStart, seqEnd, seqSteps;
        // Plain pointers carry no length. The comparisons below read three values from each, so an
        // array given here needs at least three.
        const int32_t* links;
        const int32_t* ends;
    };
    // Read once just to build the budgets: dl + 2000 leaves B = 2000 whatever the two times are. A
    // maximum of 0 leaves B = -dl, the negative case.
    const auto base = parseGameConstants();
    const int32_t dl = base->OmniDelayTime + base->OmniLinkTime;
    const Case cases[] = {
        {dl + 2000, 1500, 400, 12, kScaledLinks, kScaledEnds},
        {0, 1500, 400, 12, kNegativeBudgetLinks, kNegativeBudgetEnds},
        {dl + 50, 50, 40, 2, kSumUnder100Links, kSumUnder100Ends},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case, so that a changed sequence does not carry over to the next.
        // It is changed before the rig is built from it, and being declared first it outlives the
        // rig.
        auto constants = parseGameConstants();
        constants->OmniMaxActivationTime = c.maxActivation;
        constants->OmniActivationSeq.solve(c.seqStart, c.seqEnd, c.seqSteps);
        ChipRig rig(2, 4, *constants);
        SingularitySpy spy(rig.engine);
        rig.engine.rng().initialize(0, kSeed);
        omniAt(rig, 0, 0);
        for (const Cell& at :
             std::vector<Cell>{{0, 1, 4}, {0, 2, 2}, {0, 3, 4}, {1, 0, 2}, {1, 2, 2}})
            plainAt(rig, at);
        rig.at(kHitTick, [&] { hitWith(rig, rig.cell(0, 0), 0); });
        // Stopping one tick after the explosion is enough, because the spy receives the captures,
        // with their times and delays, when the schedule is built and not when the actions run.
        rig.runUntil(kHitTick + constants->OmniExplodeTime + 1);
        std::vector<int32_t> links;
        std::vector<int32_t> ends;
        for (const SingularitySpy::Capture& a : spy.captures) {
            // Captures arrive in schedule order, so links come out by chip and ends as pre-end,
            // end, destroy. No sorting is needed before comparing.
            if (a.type == SingularityActionInstance::ACTION_OMNI_LINK)
                links.push_back(a.time);
            if (a.type == SingularityActionInstance::ACTION_PRE_END ||
                a.type == SingularityActionInstance::ACTION_END ||
                a.type == SingularityActionInstance::ACTION_DESTROY)
                ends.push_back(a.time);
        }
        EXPECT_EQ(links, std::vector<int32_t>(c.links, c.links + 3)) << c.maxActivation;
        EXPECT_EQ(ends, std::vector<int32_t>(c.ends, c.ends + 3)) << c.maxActivation;
        for (const SingularitySpy::Capture& a : spy.captures)
            EXPECT_GE(a.delay, 0) << "no action waits a negative time";
        rig.finish();
    }
}

// The captured chips are replaced by line chips during the turn, so the test holds two views: the
// original pointers for the captures and a fresh look into the cells after each charge.
TEST(OmniChipTest, WithALineEveryChipBecomesALineOfADrawnDirectionAndExplodesInADealtSlot) {
    ChipRig rig(2, 4);
    SingularitySpy spy(rig.engine);
    rig.engine.rng().initialize(0, kSeed);
    OmniChip* omni = omniAt(rig, 0, 0);
    LineChip* line = LineChip::Make(rig.field, Direction::Vertical);
    line->withColor(rig.engine.colors().atIndex(2));
    rig.cell(0, 1)->putChip(rig.field, line);
    // The line has to be in its cell and coloured at this point, since the omni takes both
    // fusedCell and its colour from it. Only then is the line taken out and disposed of, and the
    // omni stays the sole carrier of the combination.
    omni->meldWithLine(*line);
    rig.cell(0, 1)->extractChip(rig.field)->dispose();
    for (const Cell& at : std::vector<Cell>{{0, 2, 2}, {0, 3, 4}, {1, 0, 2}, {1, 2, 2}})
        plainAt(rig, at);
    // Taken before the activation, while the cells still hold the plain chips that the singularity
    // will capture.
    const std::vector<Chip*> chips = chipsOf(rig, {{0, 2, 2}, {1, 0, 2}, {1, 2, 2}});
    EXPECT_EQ(omni->type(), OmniChip::TYPE_PUT_LINE);
    EXPECT_EQ(omni->fusedCell(), rig.cell(0, 1));
    EXPECT_EQ(omni->colorMask(), 1 << 2);
    std::vector<const Direction*> directions;
    rig.at(kHitTick, [&] { EXPECT_TRUE(omni->activate(rig.field, 0, HitSource::ID_COMBO, 0)); });
    const int32_t start = kHitTick + rig.constants.OmniExplodeTime;
    for (const Scheduled& row : kOmniLine) {
        // A bit test and not a comparison, because the type combines several actions. It picks one
        // row per captured chip.
        if (row.type & SingularityActionInstance::ACTION_CHARGE) {
            // The row is captured by value, so each callback keeps its own chip index and delay
            // until its tick comes.
            rig.at(start + row.time + 1, [&rig, &directions, row] {
                const std::vector<Cell> cells = {{0, 2, 2}, {1, 0, 2}, {1, 2, 2}};
                const Cell& at = cells.at(static_cast<size_t>(row.chip));
                // Looked up again in the cell, since the plain chip placed there has been replaced
                // by now.
                Chip* now = rig.cell(at.row, at.column)->currentChip;
                ASSERT_NE(now, nullptr);
                ASSERT_EQ(now->getID(), "line");
                EXPECT_EQ(now->getColor(), rig.engine.colors().atIndex(2)) << "keeps its colour";
                EXPECT_TRUE(now->supercharged);
                // The callback runs one tick after the charge, hence the - 1. For chip 0 the lock
                // has to reach at least start + 2300 + 6695.
                EXPECT_GE(rig.cell(at.row, at.column)->releaseTimestamp,
                          rig.engine.timestamp() - 1 + row.delay)
                    << "locked until it fires";
                // Pushed as the callbacks run, at 2300, 3800 and 5208, which is the order
                // kOmniLineDirections is written in.
                directions.push_back(static_cast<LineChip*>(now)->direction());
            });
        }
    }
    // Read before the turn's end, whose own steps may draw.
    rig.at(start + kOmniLine[11].time + 1, [&] {
        // Index 11 is the last row, at 9708, so the three conversions have made their draws.
        EXPECT_EQ(rig.engine.rng().nextInt(65536), kOmniLineNext)
            << "one colour draw, three for the slots, one per conversion";
    });
    rig.finish();
    spy.expectCaptures(rowsOf(kOmniLine), chips, omni);
    EXPECT_EQ(spy.count("onChipMorphs"), 3);
    // The callbacks can stop early without adding a direction, so the size is checked before the
    // loop indexes the list.
    ASSERT_EQ(directions.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(directions[i],
                  kOmniLineDirections[i] == 0 ? &Direction::Horizontal : &Direction::Vertical)
            << i;
    EXPECT_EQ(spy.count("(activationevent:OmniCombo)"), 3);
}

// Follows the clam delay through two stages: at the launch it is set from ClamMineExtraLockTime,
// and once the missiles have landed it is counted from the last arrival.
TEST(OmniChipTest, WithAMineItLaunchesTwoMissilesOfTheMinesColourBeforeItsDestruction) {
    ChipRig rig(2, 4);
    SingularitySpy spy(rig.engine);
    rig.engine.rng().initialize(0, kSeed);
    OmniChip* omni = omniAt(rig, 0, 0);
    MineChip* mine = MineChip::Make(rig.field);
    mine->withColor(rig.engine.colors().atIndex(4));
    rig.cell(0, 1)->putChip(rig.field, mine);
    omni->meldWithMine(*mine);
    rig.cell(0, 1)->extractChip(rig.field)->dispose();
    // The captured chip has the mine's colour, index 4, which is also the colour the created
    // missiles must report.
    Chip* captured = plainAt(rig, {0, 3, 4});
    rig.at(kHitTick, [&] { EXPECT_TRUE(omni->activate(rig.field, 0, HitSource::ID_COMBO, 0)); });
    const int32_t start = kHitTick + rig.constants.OmniExplodeTime;
    // 6800 is the launch row of kOmniMine. Looking one tick before and one after it pins the
    // launch to that tick.
    rig.at(start + 6800 - 1, [&] { EXPECT_TRUE(spy.created.empty()); });
    rig.at(start + 6800 + 1, [&] {
        EXPECT_EQ(rig.field.clamManager().delayedUntil(),
                  start + 6800 + rig.constants.ClamMineExtraLockTime);
    });
    rig.finish();
    spy.expectCaptures(rowsOf(kOmniMine), {captured}, omni);
    EXPECT_EQ(spy.created,
              (std::vector<std::string>{
                  "cell 0,0 type 0 colour 4 order 0/2 hit 10/0/16 origin 0,0 from match",
                  "cell 0,0 type 0 colour 4 order 1/2 hit 10/0/16 origin 0,0 from match",
              }));
    ASSERT_EQ(spy.tags.size(), 2u);
    EXPECT_NE(spy.tags[0], 0);
    expectSalvoTimeline(spy, rig.constants, start + 6800, *rig.cell(0, 0), 2);
    // The missiles come from a match: the clams wait for their hits.
    ASSERT_EQ(spy.arrivals.size(), 2u);
    EXPECT_EQ(rig.field.clamManager().delayedUntil(),
              spy.lastArrival() + rig.constants.ClamToggleDelayFromMissileHit);
}

// Colour 4 has three chips and colour 2 has two, so an omni going by number would take colour 4.
// Capturing the two chips of colour 2 shows that the melded chip's colour comes first.
TEST(OmniChipTest, WithAPlainChipItPrefersItsColourAndScansTheFusedCellForBonuses) {
    ChipRig rig(2, 4);
    SingularitySpy spy(rig.engine);
    rig.engine.rng().initialize(0, kSeed);
    OmniChip* omni = omniAt(rig, 0, 0);
    NormalChip* regular = plainAt(rig, {0, 1, 2});
    // Gives the meld a lock to lift. Unlike the line and mine donors, this chip stays on the board
    // and is captured as chip 0.
    regular->lockMatching(rig.field, 5000);
    Chip* other = plainAt(rig, {0, 3, 2});
    // More chips of another colour, not in a row, so that no match forms on its own.
    plainAt(rig, {1, 0, 4});
    plainAt(rig, {1, 1, 4});
    plainAt(rig, {1, 3, 4});
    omni->meldWithRegular(rig.field, *regular);
    EXPECT_EQ(regular->matchLockEndTimestamp, 0) << "the match lock is lifted";
    EXPECT_EQ(omni->fusedCell(), rig.cell(0, 1));
    rig.at(kHitTick, [&] { EXPECT_TRUE(omni->activate(rig.field, 0, HitSource::ID_COMBO, 0)); });
    const int32_t start = kHitTick + rig.constants.OmniExplodeTime;
    rig.at(start + 1, [&] { EXPECT_EQ(rig.engine.rng().nextInt(65536), kOmniRegularNext); });
    rig.finish();
    spy.expectCaptures(rowsOf(kOmniRegular), {regular, other}, omni);
    EXPECT_EQ(rig.field.clamManager().delayedUntil(), start + 5300) << "until the last explosion";
    EXPECT_EQ(rig.field.jewelManager().delayedUntil(), start + 5300)
        << "the jewel boxes wait as long as the clams";
}

// The lock lasts 1000 ticks from the hit at 100, so the explode time starts to count at 1100.
TEST(OmniChipTest, AHitDuringAnUltimateLockWaitsAndThenRunsThePlainTimings) {
    ChipRig rig(1, 3);
    SingularitySpy spy(rig.engine);
    OmniChip* omni = omniAt(rig, 0, 0);
    plainAt(rig, {0, 2, 1});
    rig.at(kHitTick, [&] {
        rig.field.lockUltimate(1000);
        hitWith(rig, rig.cell(0, 0), 0);
        EXPECT_EQ(omni->state(), OmniChip::STATE_ACTIVATED);
        // The second hit finds the omni already activated and must add nothing, so the counts
        // below stay at 1.
        hitWith(rig, rig.cell(0, 0), 0);
    });
    rig.finish();
    EXPECT_EQ(spy.count("42 onChipActivated(Chip#1, (activationevent:UltimateDelay))"), 1);
    EXPECT_EQ(spy.count("onChipProcs(Chip#1)"), 1);
    ASSERT_FALSE(spy.acts.empty());
    EXPECT_EQ(spy.acts[0].tick,
              kHitTick + 1000 + rig.constants.OmniExplodeTime + rig.constants.OmniDelayTime)
        << "the first link, from the plain explode time after the wait";
}

// The donor's side picks the pattern: a donor at (1, 0), left of the omni at (1, 1), must give the
// left variant.
TEST(OmniChipTest, OmniWithOmniWindsUpFiresOneNukeFromTheFusedSideAndDestroysItself) {
    struct Case {
        int32_t row, column;
        // Takes the pattern as an argument because each case has its own rig and the variants are
        // compared by address, so the pointer has to come from that rig's constants.
        const ExplosionPattern* (*variant)(const NukePattern&);
    };
    const Case cases[] = {
        {1, 0, [](const NukePattern& p) { return &p.left; }},
        {1, 2, [](const NukePattern& p) { return &p.right; }},
        {0, 1, [](const NukePattern& p) { return &p.top; }},
        {2, 1, [](const NukePattern& p) { return &p.bottom; }},
    };
    for (const Case& c : cases) {
        ChipRig rig(3, 3);
        SingularitySpy spy(rig.engine);
        const EngineConstants& k = rig.constants;
        OmniChip* omni = omniAt(rig, 1, 1);
        OmniChip* donor = omniAt(rig, c.row, c.column);
        omni->meldWithOmni(*donor);
        // The donor is gone after this line, so its pointer must not be used again.
        rig.cell(c.row, c.column)->extractChip(rig.field)->dispose();
        EXPECT_EQ(omni->type(), OmniChip::TYPE_NUKE);
        rig.at(kHitTick,
               [&] { EXPECT_TRUE(omni->activate(rig.field, 0, HitSource::ID_COMBO, 0)); });
        const int32_t explode = kHitTick + k.OmniOmniExplodeTime;
        // The locks end in steps: hit chains after windup and propagation, cells
        // OmniOmniUnlockDelay later, and the ultimate lock and the clams another
        // OmniOmniUltimateUnlockDelay after that.
        const int32_t locked =
            k.OmniOmniWindupTime + k.OmniOmniPropagationTime + k.OmniOmniUnlockDelay;
        rig.at(explode + 1, [&] {
            EXPECT_EQ(rig.field.getUltimateUnlockTime(),
                      explode + locked + k.OmniOmniUltimateUnlockDelay);
            EXPECT_EQ(rig.field.getHitchainsUnlockTime(),
                      explode + k.OmniOmniWindupTime + k.OmniOmniPropagationTime);
            EXPECT_EQ(rig.cell(0, 0)->releaseTimestamp, explode + locked) << "every cell locked";
            EXPECT_EQ(rig.field.clamManager().delayedUntil(),
                      explode + locked + k.OmniOmniUltimateUnlockDelay);
        });
        rig.finish();
        ASSERT_EQ(spy.explosions.size(), 1u);
        const SingularitySpy::Explosion& e = spy.explosions[0];
        EXPECT_EQ(e.tick, explode + k.OmniOmniWindupTime);
        EXPECT_EQ(e.cell, rig.cell(1, 1));
        EXPECT_EQ(e.colorMask, 0);
        EXPECT_EQ(e.pattern, c.variant(*k.OmniOmni)) << c.row << "," << c.column;
        EXPECT_NE(e.tag, 0);
        EXPECT_EQ(e.hitFlags, HitSource::FLAG_SEPARATE_MULTIHIT);
        EXPECT_EQ(e.hitSourceId, HitSource::ID_NUKE);
        EXPECT_TRUE(spy.captures.empty()) << "no singularity";
        EXPECT_EQ(spy.linesWith({"onChipTriggersEvent", "onChipDestroyed", "onChipSpawns"}),
                  (std::vector<std::string>{
                      "23 onChipTriggersEventBegin(Chip#1, (chipevent:preomniOmniExplosion))",
                      "24 onChipTriggersEventEnd()",
                      "23 onChipTriggersEventBegin(Chip#1, (chipevent:omniOmniWindup))",
                      "24 onChipTriggersEventEnd()",
                      "23 onChipTriggersEventBegin(Chip#1, (chipevent:omniOmniExplosion))",
                      "25 onChipSpawnsExplosion(Chip#1, EngineCell#1, BombTrigger#1)",
                      "24 onChipTriggersEventEnd()",
                      "23 onChipTriggersEventBegin(Chip#1, (chipevent:omniOmniSelfDestroy))",
                      "44 onChipDestroyed(Chip#1, omni)",
                      "24 onChipTriggersEventEnd()",
                  }));
        EXPECT_EQ(rig.cell(1, 1)->incomingChip, nullptr);
    }
}

// The tint stood to the right of the omni, so both waves use the right variant of the same
// pattern. The omni keeps its identity as Chip#1 but is logged as a tint when destroyed.
TEST(OmniChipTest, OmniWithTintFiresTwoEqualNukesApartAndDiesAsATint) {
    ChipRig rig(1, 3);
    SingularitySpy spy(rig.engine);
    const EngineConstants& k = rig.constants;
    OmniChip* omni = omniAt(rig, 0, 1);
    TintChip* tint = TintChip::Make(rig.field);
    tint->withColor(rig.engine.colors().atIndex(3));
    rig.cell(0, 2)->putChip(rig.field, tint);
    omni->meldWithTint(*tint);
    rig.cell(0, 2)->extractChip(rig.field)->dispose();
    EXPECT_EQ(omni->type(), OmniChip::TYPE_MEGANUKE);
    EXPECT_EQ(omni->colorMask(), 1 << 3);
    rig.at(kHitTick, [&] { EXPECT_TRUE(omni->activate(rig.field, 0, HitSource::ID_COMBO, 0)); });
    rig.finish();
    const int32_t explode = kHitTick + k.TintOmniExplodeTime;
    ASSERT_EQ(spy.explosions.size(), 2u);
    EXPECT_EQ(spy.explosions[0].tick, explode + k.TintOmniWindupTime);
    EXPECT_EQ(spy.explosions[1].tick, explode + k.TintOmniWindupTime + k.TintOmniSecondWaveDelay);
    for (const SingularitySpy::Explosion& e : spy.explosions) {
        EXPECT_EQ(e.pattern, &k.TintOmniFirst->right);
        EXPECT_EQ(e.hitSourceId, HitSource::ID_NUKE);
    }
    EXPECT_NE(spy.explosions[0].tag, spy.explosions[1].tag) << "each wave has its own tag";
    EXPECT_EQ(spy.count("(chipevent:tintOmniWindup)"), 1);
    EXPECT_EQ(spy.count("(chipevent:tintOmniSecondWave)"), 1);
    EXPECT_EQ(spy.count("44 onChipDestroyed(Chip#1, tint)"), 1);
    // The delay of the second wave is not part of this sum; the lock is counted from the windup of
    // the first.
    EXPECT_EQ(rig.field.getUltimateUnlockTime(),
              explode + k.TintOmniWindupTime + k.TintOmniPropagationTime + k.TintOmniUnlockDelay +
                  k.TintOmniUltimateUnlockDelay);
}

TEST(OmniChipTest, SingularityHelperDealsWithExactlyNDraws) {
    SingularityHelper& helper = SingularityHelper::Instance;
    EngineRNG rng;
    rng.initialize(0, kSeed);
    // Counts of 0 and 1 are the edges where there is nothing to shuffle. The output read
    // afterwards is still the first of the seed, the same value as in the one-chip case.
    helper.sort(rng, {}, 0, nullptr, nullptr);
    helper.sort(rng, {}, 1, nullptr, nullptr);
    EXPECT_EQ(helper.index[0], 0);
    EXPECT_EQ(rng.nextInt(65536), kOmniOneNext) << "nextInt(0) and nextInt(1) take no output";
}

// Covers the state before any hit. The meld with the bomb gives mask 1 << 5, and the touch with 1
// << 1 must leave just that bit, not both.
TEST(OmniChipTest, ASnapshotOmniIsIdleAndTheMeldsSetTheirTypes) {
    ChipRig rig(1, 3);
    OmniChip* omni = omniAt(rig, 0, 0);
    EXPECT_EQ(omni->state(), OmniChip::STATE_NORMAL);
    EXPECT_EQ(omni->type(), OmniChip::TYPE_NORMAL);
    EXPECT_EQ(omni->getColor(), nullptr);
    EXPECT_TRUE(omni->needValeSplash(rig.field));
    EXPECT_FALSE(omni->isAllowedToGenerateOnValeSplash());
    EXPECT_EQ(omni->willAcceptChocolate(), 1);
    EXPECT_FALSE(omni->willAcceptColor(rig.engine.colors().atIndex(0)));
    BombChip* bomb = BombChip::Make(rig.field);
    bomb->withColor(rig.engine.colors().atIndex(5));
    rig.cell(0, 1)->putChip(rig.field, bomb);
    omni->meldWithBomb(*bomb);
    EXPECT_EQ(omni->type(), OmniChip::TYPE_PUT_BOMB);
    EXPECT_EQ(omni->get_fused_color_mask(), 1 << 5);
    omni->touchWithColorMask(1 << 1);
    EXPECT_EQ(omni->colorMask(), 1 << 1) << "a touch replaces";
}

}  // namespace

namespace {

// An omni melded with a line over three chips, run to the end of the turn.
std::pair<std::vector<std::string>, int32_t> playOmniWithLine() {
    ChipRig rig(2, 4);
    SingularitySpy spy(rig.engine);
    rig.engine.rng().initialize(0, kSeed);
    OmniChip* omni = omniAt(rig, 0, 0);
    LineChip* line = LineChip::Make(rig.field, Direction::Vertical);
    line->withColor(rig.engine.colors().atIndex(2));
    rig.cell(0, 1)->putChip(rig.field, line);
    omni->meldWithLine(*line);
    rig.cell(0, 1)->extractChip(rig.field)->dispose();
    for (const Cell& at : std::vector<Cell>{{0, 2, 2}, {0, 3, 4}, {1, 0, 2}, {1, 2, 2}})
        plainAt(rig, at);
    rig.at(kHitTick, [&] { omni->activate(rig.field, 0, HitSource::ID_COMBO, 0); });
    rig.finish();
    // The elements of a braced list are evaluated from left to right, so the log is taken before
    // the draw. The draw comes after the whole turn and so reflects the draws made in it.
    return {spy.lines(), rig.engine.rng().nextInt(65536)};
}

// Each run has its own rig and the same seed, so a difference would point to state kept between
// runs or to an order that is not fixed. The size check keeps two empty logs from passing as
// equal.
TEST(OmniChipTest, TheSameTurnTwiceGivesTheSameTranscriptAndGeneratorState) {
    const auto first = playOmniWithLine();
    const auto second = playOmniWithLine();
    EXPECT_GT(first.first.size(), 50u);
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
}

}  // namespace
