/*
 * Checks what a tint chip does once it is hit or activated: it explodes, then builds a singularity
 * trigger whose timed actions capture chips, paint them in the tint's colour and finally remove
 * the tint. Most tests place a board, optionally meld the tint with a partner and remove that
 * partner, then schedule an activation and probes at ticks counted from constructTick before
 * finish runs everything. A spy on the engine records captures and events, which are compared with
 * the expected schedules below. Where a choice or order is drawn at random, the engine generator
 * is seeded first, and one further draw shows how far it has advanced.
 */
#include "match3/engine/field/chip/TintChip.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/ChipKind.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/ColorChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/toggle/ClamManager.h"
#include "match3/engine/field/toggle/JewelManager.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/SingularitySpy.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/level/Direction.h"

using namespace match3;
using namespace match3::testing;

namespace {

// From tests/tools/singularity_golden.py (seed 99, the game's constants). Boards of 2x4 with
// the tint of colour 0 at 0,0, activated at tick 100: it explodes TintExplodeTime later and
// builds its schedule TintDelayTime after that.
const Scheduled kTintNone[] = {
    {-1, 1000, 65536, 0},
    {-1, 1500, 8192, 0},
    {-2, 4500, 64, 2500},
};
// The value that nextInt(65536) gives after the schedule's own draws. It changes if the tint draws
// more or fewer numbers, so it guards the count of draws as well as their results; it equals
// kTintOneNext because neither board uses up an output.
const int32_t kTintNoneNext = 51227;
// Ticks from the building of the schedule until the tint's colour may match again.
const int32_t kTintNoneUnlock = 2000;
// A row holds the index of the captured chip, the time after the schedule is built, the action
// type and a delay. Index -1 stands for a row without a chip and -2 for the tint itself. The six
// rows correspond to the six captures in OneChipTranscript: three of the painted chip, two of none
// and one of the tint.
const Scheduled kTintOne[] = {
    {0, 0, 1024, 800},    {0, 800, 32768, 2200}, {0, 800, 1, 0},
    {-1, 1000, 65536, 0}, {-1, 1500, 8192, 0},   {-2, 4500, 64, 2500},
};
const int32_t kTintOneNext = 51227;
const int32_t kTintOneUnlock = 2000;
// The chips start one after another, at 0, 1000 and 1950, but the delays of their second rows
// shrink so that they end together: 800 + 4150, 1800 + 3150 and 2750 + 2200 are all 4950.
const Scheduled kTintThree[] = {
    {0, 0, 1024, 800},      {0, 800, 32768, 4150}, {0, 800, 1, 0},       {1, 1000, 1024, 800},
    {1, 1800, 32768, 3150}, {1, 1800, 1, 0},       {2, 1950, 1024, 800}, {2, 2750, 32768, 2200},
    {2, 2750, 1, 0},        {-1, 2950, 65536, 0},  {-1, 3450, 8192, 0},  {-2, 6450, 64, 2500},
};
const int32_t kTintThreeNext = 27096;
const int32_t kTintThreeUnlock = 3950;
// The second rows again share one end: 800 + 11412, 1800 + 10412, 2750 + 9462 and 3650 + 8562 are
// all 12212. That lies well behind the last row at 7350, so the locks outlive the schedule.
const Scheduled kTintLine[] = {
    {0, 0, 1024, 800},       {0, 800, 32768, 11412}, {0, 800, 4233, 5550},   {1, 1000, 1024, 800},
    {1, 1800, 32768, 10412}, {1, 1800, 4233, 5637},  {2, 1950, 1024, 800},   {2, 2750, 32768, 9462},
    {2, 2750, 4233, 5662},   {3, 2850, 1024, 800},   {3, 3650, 32768, 8562}, {3, 3650, 4233, 1500},
    {-1, 3850, 65536, 0},    {-1, 4350, 8192, 0},    {-2, 7350, 64, 2500},
};
const int32_t kTintLineDirections[] = {0, 1, 1, 1};  // 0 horizontal, by charge time
const int32_t kTintLineUnlock = 11212;
const int32_t kTintLineNext = 33505;
// The rows of kTintOne with one more for the tint at 4500, ahead of its last row. The mine test
// expects the missiles to start at that time.
const Scheduled kTintMine[] = {
    {0, 0, 1024, 800},   {0, 800, 32768, 2200}, {0, 800, 1, 0},       {-1, 1000, 65536, 0},
    {-1, 1500, 8192, 0}, {-2, 4500, 16384, 0},  {-2, 4500, 64, 2500},
};

constexpr int32_t kSeed = 99;
constexpr int32_t kHitTick = 100;

struct Cell {
    int32_t row;
    int32_t column;
    int32_t color;
};

// The colour is set before the chip enters the cell, and the chip is returned so that a test can
// follow it after it has been painted.
NormalChip* plainAt(ChipRig& rig, const Cell& at) {
    NormalChip* chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(at.color));
    rig.cell(at.row, at.column)->putChip(rig.field, chip);
    return chip;
}

TintChip* tintAt(ChipRig& rig, int32_t row, int32_t column, int32_t color) {
    TintChip* tint = TintChip::Make(rig.field);
    tint->withColor(rig.engine.colors().atIndex(color));
    rig.cell(row, column)->putChip(rig.field, tint);
    return tint;
}

// colorMask names the colours the hit carries, one bit per slot: 1 << 2 for slot 2, and 0 for a
// hit that touches no colour. The hit is disposed of as soon as the call returns, so the test
// keeps no reference to it.
void hitWith(ChipRig& rig, EngineCell* cell, int32_t colorMask) {
    HitSource* hit = HitSource::Make(HitSource::ID_LINE_ARROW, colorMask, 3, 0, cell);
    rig.field.doSingleCellHit(cell, hit);
    hit->dispose();
}

// Keeps the order of the given cells, because the chip index in an expected row refers to a
// position in this list.
std::vector<Chip*> chipsOf(ChipRig& rig, const std::vector<Cell>& cells) {
    std::vector<Chip*> out;
    for (const Cell& c : cells)
        out.push_back(rig.cell(c.row, c.column)->currentChip);
    return out;
}

// The tick from which the times in the schedules count. It presumes that the tint is activated at
// kHitTick.
int32_t constructTick(const ChipRig& rig) {
    return kHitTick + rig.constants.TintExplodeTime + rig.constants.TintDelayTime;
}

TEST(TintChipTest, SingularityActionListsForNoneOneAndThreeChips) {
    struct Case {
        std::vector<Cell> board;
        // Cells in the order of the rows' chip indices; the tint is not listed because index -2
        // stands for it.
        std::vector<Cell> captured;
        int32_t hitColors;
        std::vector<Scheduled> rows;
        int32_t next;
        int32_t unlock;
    };
    const std::vector<Case> cases = {
        // Nothing but the tint: its own colour is the fallback and no chip of it can be taken;
        // no colour is tried and nothing is drawn.
        {{}, {}, 1 << 0, rowsOf(kTintNone), kTintNoneNext, kTintNoneUnlock},
        // One chip of the touched colour: the colour draw is nextInt(1) and the slot deal one
        // nextInt(1), neither of which takes an output of the engine generator.
        {{{0, 2, 2}, {0, 3, 0}},
         {{0, 2, 2}},
         1 << 2,
         rowsOf(kTintOne),
         kTintOneNext,
         kTintOneUnlock},
        // Untouched: colours 2 and 4 are tried (two draws), the tint's own colour is
        // forbidden; three draws nextInt(3) deal the slots.
        {{{0, 1, 4}, {0, 2, 2}, {0, 3, 4}, {1, 0, 2}, {1, 2, 2}, {1, 3, 0}},
         {{0, 2, 2}, {1, 0, 2}, {1, 2, 2}},
         0,
         rowsOf(kTintThree),
         kTintThreeNext,
         kTintThreeUnlock},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        ChipRig rig(2, 4);
        SingularitySpy spy(rig.engine);
        // Seeding comes before the hit, so the draws for colours and slots repeat in each run.
        rig.engine.rng().initialize(0, kSeed);
        TintChip* tint = tintAt(rig, 0, 0, 0);
        for (const Cell& at : c.board)
            plainAt(rig, at);
        // The pointers are taken before the run, so the same objects can be checked for their new
        // colour afterwards.
        const std::vector<Chip*> chips = chipsOf(rig, c.captured);
        rig.at(kHitTick, [&] { hitWith(rig, rig.cell(0, 0), c.hitColors); });
        const int32_t start = constructTick(rig);
        rig.at(start + 1, [&] {
            // The probe runs one tick after the schedule is built, when its draws are done. It
            // advances the generator itself, so it may be made only once.
            EXPECT_EQ(rig.engine.rng().nextInt(65536), c.next) << "case " << k;
            ASSERT_NE(tint->trigger(), nullptr);
            EXPECT_EQ(tint->trigger()->activationColor, rig.engine.colors().atIndex(0));
            EXPECT_EQ(rig.field.getLockedMatchMask(), 1) << "the tint's colour cannot match";
            // The tint's cell stays held until the last row has run and the decay is over: 4500
            // ticks after the start plus TintDecayTime in these three cases.
            EXPECT_EQ(rig.cell(0, 0)->releaseTimestamp,
                      start + c.rows.back().time + rig.constants.TintDecayTime);
        });
        // The two probes enclose the unlock. For the board without chips they look at 1999 and
        // 2001 ticks after the start.
        rig.at(start + c.unlock - 1, [&] { EXPECT_EQ(rig.field.getLockedMatchMask(), 1); });
        rig.at(start + c.unlock + 1, [&] { EXPECT_EQ(rig.field.getLockedMatchMask(), 0); });
        rig.finish();
        spy.expectCaptures(c.rows, chips, tint);
        spy.expectRuns(c.rows, start);
        for (Chip* chip : chips)
            EXPECT_EQ(chip->getColor(), rig.engine.colors().atIndex(0)) << "painted";
        EXPECT_TRUE(rig.field.runningTriggers().empty()) << "case " << k;
        EXPECT_EQ(rig.cell(0, 0)->incomingChip, nullptr) << "the tint decayed";
    }
}

TEST(TintChipTest, OneChipTranscript) {
    ChipRig rig(1, 3);
    SingularitySpy spy(rig.engine);
    TintChip* tint = tintAt(rig, 0, 0, 0);
    plainAt(rig, {0, 2, 2});
    // A single chip of the touched colour leaves nothing to chance, so this test needs no seed.
    rig.at(kHitTick, [&] { hitWith(rig, rig.cell(0, 0), 1 << 2); });
    rig.at(kHitTick + 1, [&] {
        EXPECT_EQ(tint->state(), TintChip::STATE_EXPLODING);
        EXPECT_FALSE(tint->isReadyToFall()) << "an exploding tint does not fall";
        EXPECT_FALSE(tint->canSwap());
        // A second activation during the explosion is refused, so it cannot lead to a second
        // singularity.
        EXPECT_FALSE(tint->activate(rig.field, 0, HitSource::ID_COMBO, 0));
    });
    rig.finish();
    // Both spellings are needed, since event 38 carries the other one and would be filtered out.
    // The list shows that the captures are complete before the first action runs, that the
    // recolouring belongs to the chip's third action, and that the tint is destroyed inside the
    // last one.
    EXPECT_EQ(spy.linesWith({"Singularity", "Signularity", "onChipTriggersEvent", "onChipRecolored",
                             "onChipDestroyed(Chip#1"}),
              (std::vector<std::string>{
                  "23 onChipTriggersEventBegin(Chip#1, (chipevent:pretintBombExplosion))",
                  "24 onChipTriggersEventEnd()",
                  "23 onChipTriggersEventBegin(Chip#1, (chipevent:tintBombExplosion))",
                  "36 onChipSpawnsSingularity(Chip#1, EngineCell#1, SingularityTrigger#1)",
                  "24 onChipTriggersEventEnd()",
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
                  "38 onSignularityActsOnChipBegin(SingularityTrigger#1, "
                  "SingularityActionInstance#1, Chip#2)",
                  "39 onSingularityActsOnChipEnd()",
                  "38 onSignularityActsOnChipBegin(SingularityTrigger#1, "
                  "SingularityActionInstance#2, Chip#2)",
                  "39 onSingularityActsOnChipEnd()",
                  "38 onSignularityActsOnChipBegin(SingularityTrigger#1, "
                  "SingularityActionInstance#3, Chip#2)",
                  "45 onChipRecolored(Chip#2, color:0)",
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
                  "44 onChipDestroyed(Chip#1, tint)",
                  "24 onChipTriggersEventEnd()",
                  "39 onSingularityActsOnChipEnd()",
                  "41 onSingularityDecays(SingularityTrigger#1)",
              }));
}

TEST(TintChipTest, WithALineTwoColoursArePaintedTurnedIntoLinesAndFiredInDealtSlots) {
    ChipRig rig(2, 4);
    SingularitySpy spy(rig.engine);
    rig.engine.rng().initialize(0, kSeed);
    TintChip* tint = tintAt(rig, 0, 0, 0);
    LineChip* line = LineChip::Make(rig.field, Direction::Horizontal);
    line->withColor(rig.engine.colors().atIndex(2));
    rig.cell(0, 1)->putChip(rig.field, line);
    // The meld has to come before the line is extracted and disposed of, since it reads the line.
    // Afterwards cell 0,1 is empty and the tint carries the effect alone.
    tint->meldWithLine(*line);
    rig.cell(0, 1)->extractChip(rig.field)->dispose();
    // The super colour is never taken.
    const std::vector<Cell> board = {{0, 2, 2}, {0, 3, 4}, {1, 0, 2}, {1, 2, 4}, {1, 3, 6}};
    for (const Cell& at : board)
        plainAt(rig, at);
    const std::vector<Chip*> chips = chipsOf(rig, {{0, 2, 2}, {0, 3, 4}, {1, 0, 2}, {1, 2, 4}});
    // Positions are needed besides the pointers, because the chips turn into lines and the probes
    // must look up whatever stands in the cell by then.
    const std::vector<Cell> captured = {{0, 2, 2}, {0, 3, 4}, {1, 0, 2}, {1, 2, 4}};
    rig.at(kHitTick, [&] { EXPECT_TRUE(tint->activate(rig.field, 0, HitSource::ID_COMBO, 0)); });
    const int32_t start = constructTick(rig);
    std::vector<const Direction*> directions;
    for (const Scheduled& row : kTintLine) {
        if (!(row.type & SingularityActionInstance::ACTION_CHARGE))
            continue;
        // The probes run during finish, long after this loop, so row is copied, while directions
        // and captured are locals that live until the end of the test.
        rig.at(start + row.time + 1, [&rig, &directions, &captured, row] {
            const Cell& at = captured.at(static_cast<size_t>(row.chip));
            Chip* now = rig.cell(at.row, at.column)->currentChip;
            // A failed assertion leaves just this probe and adds no direction, which the size
            // check after the run then reports.
            ASSERT_NE(now, nullptr);
            ASSERT_EQ(now->getID(), "line");
            EXPECT_EQ(now->getColor(), rig.engine.colors().atIndex(0)) << "in the tint's colour";
            EXPECT_TRUE(now->supercharged);
            // The probes run in order of time, so the directions line up with kTintLineDirections.
            directions.push_back(static_cast<LineChip*>(now)->direction());
        });
    }
    // Index 14 is the last row, at 7350. Waiting for it includes draws made while the schedule
    // runs, not just those made when it is built.
    rig.at(start + kTintLine[14].time + 1,
           [&] { EXPECT_EQ(rig.engine.rng().nextInt(65536), kTintLineNext); });
    rig.at(start + 1, [&] {
        // The mask holds the two painted colours, 4 + 16 = 20. The selection lock adds the tint's
        // own colour and comes to 21.
        EXPECT_EQ(tint->trigger()->colorMask, (1 << 2) | (1 << 4));
        EXPECT_EQ(rig.field.getLockedSelectionMask(), (1 << 0) | (1 << 2) | (1 << 4));
    });
    // Once every chip is charged the super chip is still itself; the lines' arrows take it
    // later.
    rig.at(start + kTintLine[14].time + 1, [&] {
        ASSERT_NE(rig.cell(1, 3)->currentChip, nullptr);
        EXPECT_EQ(rig.cell(1, 3)->currentChip->getColor(), rig.engine.colors().getSuperColor());
    });
    // The unlock at 11212 comes 3862 ticks after the last row, so the match lock has to last
    // beyond the schedule itself.
    rig.at(start + kTintLineUnlock + 1, [&] { EXPECT_EQ(rig.field.getLockedMatchMask(), 0); });
    rig.finish();
    spy.expectCaptures(rowsOf(kTintLine), chips, tint);
    // Guards the indexing below against a probe that did not deliver its direction.
    ASSERT_EQ(directions.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(directions[i],
                  kTintLineDirections[i] == 0 ? &Direction::Horizontal : &Direction::Vertical)
            << i;
    // One activation and one morph for each of the four captured chips.
    EXPECT_EQ(spy.count("(activationevent:TintCombo)"), 4);
    EXPECT_EQ(spy.count("onChipMorphs"), 4);
}

// Melded with a line: the tint and its partner's cell are held with their chips' matching
// until the unlock time, which outlasts the self-explosion's decay here; a chip still falling
// when it is captured is held in the cell it falls into.
TEST(TintChipTest, WithALineTheMeldedCellsAndTheCellAFallingChipLandsInAreHeldUntilTheUnlock) {
    ChipRig rig(3, 4);
    rig.engine.rng().initialize(0, kSeed);
    TintChip* tint = tintAt(rig, 0, 0, 0);
    LineChip* line = LineChip::Make(rig.field, Direction::Horizontal);
    line->withColor(rig.engine.colors().atIndex(2));
    rig.cell(0, 1)->putChip(rig.field, line);
    tint->meldWithLine(*line);
    rig.cell(0, 1)->extractChip(rig.field)->dispose();
    for (const Cell& at : std::vector<Cell>{{2, 0, 2}, {2, 1, 4}, {2, 2, 2}})
        plainAt(rig, at);
    Chip* falling = plainAt(rig, {1, 3, 4});
    const int32_t start = constructTick(rig);
    rig.at(kHitTick, [&] { EXPECT_TRUE(tint->activate(rig.field, 0, HitSource::ID_COMBO, 0)); });
    // The fall begins 500 ticks before the capture, so the chip is between cells 1,3 and 2,3 when
    // the schedule is built. The two assertions on its cells below make sure of that.
    rig.at(start - 500, [&] { falling->startFall(rig.field, *rig.cell(2, 3)); });
    rig.at(start + 1, [&] {
        ASSERT_NE(tint->trigger(), nullptr);
        const std::vector<SingularityActionInstance*>& actions = tint->trigger()->actions;
        ASSERT_GT(actions.size(), 1u);
        ASSERT_EQ(actions[1]->actionType, SingularityActionInstance::ACTION_SPREAD_JAM);
        // The unlock is the end of the first chip's second action less the lock time of the cubes.
        // In kTintLine that end is 800 + 11412 = 12212, against an unlock of 11212.
        const int32_t unlock =
            start + actions[1]->time + actions[1]->timeDelay - rig.constants.TintEnergycubeLockTime;
        // Unless the unlock is the later of the two times, the check on cell 0,0 could not tell
        // the meld's hold from the ordinary hold for the decay.
        EXPECT_GT(unlock, start + actions.back()->time + rig.constants.TintDecayTime);
        EXPECT_EQ(rig.cell(0, 0)->releaseTimestamp, unlock);
        EXPECT_EQ(tint->matchLockEndTimestamp, unlock);
        EXPECT_EQ(rig.cell(0, 1)->releaseTimestamp, unlock);
        ASSERT_EQ(falling->currentCell, rig.cell(1, 3)) << "still on its way";
        ASSERT_EQ(falling->targetCell, rig.cell(2, 3));
        EXPECT_EQ(rig.cell(2, 3)->releaseTimestamp, unlock);
        // The cell the chip is leaving is not held as long; the hold belongs to where the chip
        // will land.
        EXPECT_LT(rig.cell(1, 3)->releaseTimestamp, unlock);
    });
    rig.finish();
}

TEST(TintChipTest, WithAMineItLaunchesTwoMissilesOfItsOwnColourAtItsEnd) {
    ChipRig rig(2, 4);
    SingularitySpy spy(rig.engine);
    rig.engine.rng().initialize(0, kSeed);
    TintChip* tint = tintAt(rig, 0, 0, 0);
    MineChip* mine = MineChip::Make(rig.field);
    mine->withColor(rig.engine.colors().atIndex(4));
    rig.cell(0, 1)->putChip(rig.field, mine);
    tint->meldWithMine(*mine);
    rig.cell(0, 1)->extractChip(rig.field)->dispose();
    // The tint's colour 0 and the mine's colour 4 give 1 + 16 = 17. The captured chip has colour 2
    // and so belongs to neither.
    EXPECT_EQ(tint->get_fused_color_mask(), (1 << 0) | (1 << 4));
    Chip* captured = plainAt(rig, {0, 3, 2});
    rig.at(kHitTick, [&] { EXPECT_TRUE(tint->activate(rig.field, 0, HitSource::ID_COMBO, 0)); });
    int32_t beforeTheMissiles = 0;
    // One tick after the last rows at 4500, before the missiles' arrivals push the clams' delay
    // further. The value is kept for the comparisons after the run.
    rig.at(constructTick(rig) + 4500 + 1,
           [&] { beforeTheMissiles = rig.field.clamManager().delayedUntil(); });
    rig.finish();
    spy.expectCaptures(rowsOf(kTintMine), {captured}, tint);
    // Two missiles start from the tint's cell in the tint's colour 0; the mine's colour 4 does not
    // show up.
    EXPECT_EQ(spy.created,
              (std::vector<std::string>{
                  "cell 0,0 type 0 colour 0 order 0/2 hit 10/0/16 origin 0,0 from match",
                  "cell 0,0 type 0 colour 0 order 1/2 hit 10/0/16 origin 0,0 from match",
              }));
    EXPECT_EQ(beforeTheMissiles, constructTick(rig) + 4500 + rig.constants.ClamMineExtraLockTime);
    // Read after the run, yet still equal to the value from before the arrivals, so the missiles
    // did not extend the jewels' delay.
    EXPECT_EQ(rig.field.jewelManager().delayedUntil(), beforeTheMissiles)
        << "the jewel boxes wait for the tint, not for its missiles";
    expectSalvoTimeline(spy, rig.constants, constructTick(rig) + 4500, *rig.cell(0, 0), 2);
    // The missiles come from a match: the clams wait for their hits.
    ASSERT_EQ(spy.arrivals.size(), 2u);
    EXPECT_EQ(rig.field.clamManager().delayedUntil(),
              spy.lastArrival() + rig.constants.ClamToggleDelayFromMissileHit);
}

TEST(TintChipTest, TintWithTintPaintsEveryOtherColourAndHoldsLaterTintsUntilTheUltimateLockEnds) {
    ChipRig rig(2, 4);
    SingularitySpy spy(rig.engine);
    TintChip* tint = tintAt(rig, 0, 0, 0);
    TintChip* other = tintAt(rig, 0, 1, 3);
    tint->meldWithTint(*other);
    rig.cell(0, 1)->extractChip(rig.field)->dispose();
    for (const Cell& at : std::vector<Cell>{{0, 2, 1}, {0, 3, 0}, {1, 0, 5}, {1, 1, 3}})
        plainAt(rig, at);
    TintChip* later = tintAt(rig, 1, 3, 2);
    rig.at(kHitTick, [&] { EXPECT_TRUE(tint->activate(rig.field, 0, HitSource::ID_COMBO, 0)); });
    const int32_t start = constructTick(rig);
    rig.at(start + 1, [&] {
        // With two tints no single colour is chosen, so the mask stays empty although chips of
        // several colours are taken.
        EXPECT_EQ(tint->trigger()->colorMask, 0);
        EXPECT_GT(rig.field.getUltimateUnlockTime(),
                  start + rig.constants.TintTintUltimateUnlockDelay);
        // The hit falls within the ultimate lock, so the later tint stops at the activated state
        // and does not go on to explode.
        hitWith(rig, rig.cell(1, 3), 0);
        EXPECT_EQ(later->state(), TintChip::STATE_ACTIVATED);
    });
    rig.finish();
    // The other colours' chips and the later tint; the chip of the tint's own colour stays.
    int links = 0;
    // Counting stops at the first destroy row, so rows captured after it cannot add to the links.
    for (const SingularitySpy::Capture& c : spy.captures) {
        if (c.type == SingularityActionInstance::ACTION_DESTROY)
            break;
        links += c.type == SingularityActionInstance::ACTION_TINT_LINK;
    }
    // The chips of colours 1, 5 and 3 and the later tint of colour 2 make four; the chip of colour
    // 0 at 0,3 is left out.
    EXPECT_EQ(links, 4);
    EXPECT_EQ(spy.count("42 onChipActivated(Chip#"), 1) << "the later tint waits";
}

// A plain-kind chip of its own class, outside any pool (as the other chips of the regular
// kind are), laid out after a word that a hold assuming the plain chip's pool would read as
// that pool's generation.
class RegularKindChip final : public ColorChip {
public:
    // Does the work that Make does for pooled chips: the chip is initialized for the field before
    // it enters a cell.
    void place(Field& field, EngineCell& cell) {
        initialize(field);
        cell.putChip(field, this);
    }
    // Releases the chip without freeing memory, because the object is a member of FramedChip.
    void dispose() override { releaseChip(); }
    std::string getDescription() const override { return "regular kind"; }
    std::string getID() const override { return "regular-kind"; }
    const ChipKind* getKind() const override { return &ChipKind::Regular; }
};

// The alignment puts the word at the start of its own block, with the chip beginning at the next
// one. The word is therefore at a fixed place ahead of the chip.
struct FramedChip {
    alignas(std::max_align_t) uint32_t before = 0;
    alignas(std::max_align_t) RegularKindChip chip;
};

TEST(TintChipTest, AnActivatorOfAnyRegularKindClassIsHeldWithoutAssumingItsClass) {
    // Declared before rig, so it is destroyed after it; the field does not outlive a chip it has
    // known.
    FramedChip framed;
    ChipRig rig(1, 3);
    TintChip* tint = tintAt(rig, 0, 0, 0);
    framed.chip.place(rig.field, *rig.cell(0, 1));
    framed.chip.withColor(rig.engine.colors().atIndex(2));
    tint->meldWithRegular(rig.field, framed.chip);
    // The word changes from 0 to 7 after the meld. A hold that had noted it as a generation would
    // now see a different number and take the living chip for a released one.
    framed.before = 7;
    EXPECT_EQ(tint->activatorChip(), &framed.chip) << "a living activator stays held";
    EXPECT_EQ(tint->colorMask(), 1 << 2);
    // The chip is taken out but not disposed of, as its storage belongs to framed.
    rig.cell(0, 1)->extractChip(rig.field);
}

TEST(TintChipTest, OnlyALivingActivatorLendsItsHitFlagsAndTheMeldLiftsItsMatchLock) {
    ChipRig rig(1, 3);
    SingularitySpy spy(rig.engine);
    TintChip* tint = tintAt(rig, 0, 0, 0);
    NormalChip* regular = plainAt(rig, {0, 1, 2});
    // Gives the meld a lock to lift; without it the check for 0 below might pass with nothing
    // done.
    regular->lockMatching(rig.field, 5000);
    tint->meldWithRegular(rig.field, *regular);
    EXPECT_EQ(regular->matchLockEndTimestamp, 0);
    EXPECT_EQ(tint->activatorChip(), regular);
    EXPECT_EQ(tint->colorMask(), 1 << 2);
    // Disposing of the chip ends the hold, although the tint was not told of it.
    rig.cell(0, 1)->extractChip(rig.field)->dispose();
    EXPECT_EQ(tint->activatorChip(), nullptr) << "a released activator is gone";
    // The new chip may occupy the same address as the released one. A hold that compared addresses
    // alone would then come back to life and lend the flags of a stranger.
    NormalChip* reused = plainAt(rig, {0, 1, 2});
    EXPECT_EQ(tint->activatorChip(), nullptr) << "even when its pool hands it out again";
    (void)reused;
}

}  // namespace
