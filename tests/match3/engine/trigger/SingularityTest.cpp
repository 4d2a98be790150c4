/*
 * Runs singularities on small boards and checks what their timed actions do to chips and which
 * reports they send. Some tests build a trigger by hand: make it, add it to the field, give it
 * actions, then run it. Others let the launcher plan the actions from the shared SingularityConfig
 * and compare them with the recorded tables. Chips are captured as soon as an action is added, so
 * a chip can leave the board before its action is due, and one test covers that. Random draws are
 * seeded where a result depends on them.
 */
#include "match3/engine/trigger/SingularityTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/EngineColor.h"
#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/support/SingularitySpy.h"
#include "match3/engine/trigger/SingularityActionInstance.h"
#include "match3/engine/trigger/SingularityConfig.h"
#include "match3/engine/trigger/SingularityLauncher.h"
#include "match3/level/Direction.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Action = SingularityActionInstance;

// From tests/tools/singularity_golden.py (seed 99, the game's constants).
const Scheduled kLauncherTwo[] = {
    {0, 0, 1024, 800},       {0, 800, 32768, 11450}, {0, 800, 129, 5550},    {1, 1000, 1024, 800},
    {1, 1800, 32768, 10450}, {1, 1800, 129, 5650},   {2, 1950, 1024, 800},   {2, 2750, 32768, 9500},
    {2, 2750, 129, 5700},    {3, 2850, 1024, 800},   {3, 3650, 32768, 8600}, {3, 3650, 129, 1500},
    {-1, 3850, 65536, 0},    {-1, 4350, 8192, 0},
};
// The mask 5 has bits 0 and 2 set, for the tint's own colour 0 and the second colour 2 on the
// test's board.
const int32_t kLauncherMask = 5, kLauncherUnlock = 11250;
const int32_t kLauncherTwoNext = 12591;
// Both rows have -1 where the table above has 0 to 3: they belong to a board without chips.
const Scheduled kLauncherEmpty[] = {
    {-1, 1000, 65536, 0},
    {-1, 1500, 8192, 0},
};
const int32_t kLauncherEmptyUnlock = 2000;
// Here the launcher draws nothing, so this is the first value that the seed gives.
// kLauncherTwoNext is another value because draws were made before it.
const int32_t kLauncherEmptyNext = 51227;
const int32_t kFirstLineDraw = 1;  // 0 horizontal

constexpr int32_t kSeed = 99;

enum class Kind { Plain, FishyPlain, Line, Mine };

// Works on row 0 only. Colour and fish are set before the chip enters the cell. A line chip is
// made vertical here, which matters to no check because such chips are replaced before their
// direction could be read.
Chip* chipAt(ChipRig& rig, int32_t column, Kind kind, int32_t color) {
    ColorChip* chip = nullptr;
    if (kind == Kind::Line)
        chip = LineChip::Make(rig.field, Direction::Vertical);
    else if (kind == Kind::Mine)
        chip = MineChip::Make(rig.field);
    else
        chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(color));
    if (kind == Kind::FishyPlain)
        chip->makeFishy();
    rig.cell(0, column)->putChip(rig.field, chip);
    return chip;
}

// Parts of report names that pick lines out of the log. The first is spelt as the begin report
// spells it, so it doesn't match the end report, which needs its own entry. The decay report
// matches none of them and is counted separately.
const std::vector<std::string> kActionParts = {"Signularity", "onChipRecolored", "onChipMorphs",
                                               "onChipSupercharged", "onSingularityActsOnChipEnd"};

// Each row runs a single action with a delay of 10 on a chip of colour 2, then compares the
// reports and the chip found in the cell afterwards.
TEST(SingularityTest, TheActionFlagsActOnTheirChips) {
    struct Case {
        const char* name;
        Kind kind;
        int32_t flags;
        int32_t singularityType;
        // The activation colour's slot (6 is the super colour).
        int32_t paint;
        std::vector<std::string> lines;
        // From here on the fields describe the chip in the cell after the action, whether it is
        // the first one or a replacement.
        std::string id;
        int32_t color;
        bool fishy;
    };
    // The begin report names Chip#1 even when the chip is replaced, because it is sent before the
    // action changes anything.
    const std::string begin =
        "38 onSignularityActsOnChipBegin(SingularityTrigger#1, SingularityActionInstance#1, "
        "Chip#1)";
    const std::string end = "39 onSingularityActsOnChipEnd()";
    // The rows show how the reason of a charge is chosen. A chip that was replaced gets the combo
    // event, one that was only repainted gets none, and one that was left as it was gets the
    // regular event. The mine is asked to become a line but stays a mine, so its charge is a
    // regular one.
    const std::vector<Case> cases = {
        {"paint takes the colour",
         Kind::Plain,
         Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT,
         SingularityTrigger::TYPE_TINT,
         0,
         {begin, "45 onChipRecolored(Chip#1, color:0)", end},
         "normal",
         0,
         false},
        {"a chip refusing the colour is replaced by a plain one",
         Kind::Line,
         Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT,
         SingularityTrigger::TYPE_TINT,
         6,
         {begin, "46 onChipMorphs(Chip#1, Chip#2)", end},
         "normal",
         6,
         false},
        {"the charge goes to the replacing chip",
         Kind::Line,
         Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT | Action::ACTION_CHARGE,
         SingularityTrigger::TYPE_TINT,
         6,
         {begin, "46 onChipMorphs(Chip#1, Chip#2)",
          "61 onChipSupercharged(Chip#2, 700, (activationevent:TintCombo))", end},
         "normal",
         6,
         false},
        {"a painted chip is charged without a reason",
         Kind::Plain,
         Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT | Action::ACTION_CHARGE,
         SingularityTrigger::TYPE_TINT,
         0,
         {begin, "45 onChipRecolored(Chip#1, color:0)", "61 onChipSupercharged(Chip#1, 700, none)",
          end},
         "normal",
         0,
         false},
        {"a conversion keeps the colour and the fish",
         Kind::FishyPlain,
         Action::ACTION_CONVERT_TO_BOMB,
         SingularityTrigger::TYPE_OMNI,
         0,
         {begin, "46 onChipMorphs(Chip#1, Chip#2)", end},
         "bomb",
         2,
         true},
        {"a painting conversion takes the colour",
         Kind::Plain,
         Action::ACTION_CONVERT_TO_BOMB | Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT,
         SingularityTrigger::TYPE_TINT,
         0,
         {begin, "46 onChipMorphs(Chip#1, Chip#2)", end},
         "bomb",
         0,
         false},
        {"mine",
         Kind::Plain,
         Action::ACTION_CONVERT_TO_MINE,
         SingularityTrigger::TYPE_OMNI,
         0,
         {begin, "46 onChipMorphs(Chip#1, Chip#2)", end},
         "mine",
         2,
         false},
        {"a converted charge is an omni combo",
         Kind::Plain,
         Action::ACTION_CONVERT_TO_BOMB | Action::ACTION_CHARGE,
         SingularityTrigger::TYPE_OMNI,
         0,
         {begin, "46 onChipMorphs(Chip#1, Chip#2)",
          "61 onChipSupercharged(Chip#2, 700, (activationevent:OmniCombo))", end},
         "bomb",
         2,
         false},
        {"a plain charge of an alternate omni",
         Kind::Plain,
         Action::ACTION_CHARGE,
         SingularityTrigger::TYPE_ALT_OMNI,
         0,
         {begin, "61 onChipSupercharged(Chip#1, 700, (activationevent:AltOmniRegular))", end},
         "normal",
         2,
         false},
        {"a bonus is not converted",
         Kind::Mine,
         Action::ACTION_CONVERT_TO_LINE | Action::ACTION_CHARGE,
         SingularityTrigger::TYPE_OMNI,
         0,
         {begin, "61 onChipSupercharged(Chip#1, 700, (activationevent:OmniRegular))", end},
         "mine",
         2,
         false},
        {"links and discharges only report",
         Kind::Plain,
         Action::ACTION_OMNI_LINK | Action::ACTION_TINT_LINK | Action::ACTION_DISCHARGE,
         SingularityTrigger::TYPE_OMNI,
         0,
         {begin, end},
         "normal",
         2,
         false},
    };
    for (const Case& c : cases) {
        ChipRig rig(1, 3);
        SingularitySpy spy(rig.engine);
        Chip* chip = chipAt(rig, 1, c.kind, 2);
        rig.at(100, [&] {
            SingularityTrigger* s =
                SingularityTrigger::Make(rig.cell(0, 0), nullptr, c.singularityType, 0);
            s->activationColor = rig.engine.colors().atIndex(c.paint);
            rig.field.addTrigger(s);
            s->addAction(rig.field, chip, 10, c.flags, 700);
            s->runTrigger(rig.field);
        });
        // One tick after the action at 110, when the trigger should be gone as well.
        rig.at(111, [&] {
            Chip* now = rig.cell(0, 1)->currentChip;
            ASSERT_NE(now, nullptr) << c.name;
            EXPECT_EQ(now->getID(), c.id) << c.name;
            EXPECT_EQ(now->getColor(), rig.engine.colors().atIndex(c.color)) << c.name;
            EXPECT_EQ(Chip::IsFishy(now), c.fishy) << c.name;
            // The table has no column for this: a chip is supercharged exactly when its flags
            // contain the charge.
            EXPECT_EQ(now->supercharged, (c.flags & Action::ACTION_CHARGE) != 0) << c.name;
            EXPECT_TRUE(rig.field.runningTriggers().empty()) << "one action, then it decays";
        });
        rig.finish();
        EXPECT_EQ(spy.linesWith(kActionParts), c.lines) << c.name;
        EXPECT_EQ(spy.count("41 onSingularityDecays(SingularityTrigger#1)"), 1) << c.name;
    }
}

TEST(SingularityTest, ALineConversionDrawsItsDirectionAndALockHoldsTheCell) {
    ChipRig rig(1, 3);
    SingularitySpy spy(rig.engine);
    // Seeded before the run so that the conversion's draw is known; kFirstLineDraw holds the
    // result.
    rig.engine.rng().initialize(0, kSeed);
    Chip* chip = chipAt(rig, 1, Kind::Plain, 2);
    rig.at(100, [&] {
        SingularityTrigger* s =
            SingularityTrigger::Make(rig.cell(0, 0), nullptr, SingularityTrigger::TYPE_OMNI, 0);
        rig.field.addTrigger(s);
        s->addAction(rig.field, chip, 10,
                     Action::ACTION_CONVERT_TO_LINE | Action::ACTION_CHARGE | Action::ACTION_LOCK,
                     900);
        s->runTrigger(rig.field);
    });
    rig.at(111, [&] {
        Chip* now = rig.cell(0, 1)->currentChip;
        // The assertion also guards the cast below: on another kind of chip it leaves the callback
        // first.
        ASSERT_EQ(now->getID(), "line");
        EXPECT_EQ(static_cast<LineChip*>(now)->direction(),
                  kFirstLineDraw == 0 ? &Direction::Horizontal : &Direction::Vertical);
        // The lock counts from the tick of the action, not from the start of the singularity: 110
        // + 900 = 1010.
        EXPECT_EQ(rig.cell(0, 1)->releaseTimestamp, 110 + 900);
    });
    rig.finish();
}

// The actions are added out of time order. The two with delay 20 are due at tick 120 and the three
// with delay 50 at 150, where they keep the order END, paint, PRE_END in which they were added.
TEST(SingularityTest, EndBracketsRunWithoutChipsAndGoneChipsMakeNoCall) {
    ChipRig rig(1, 3);
    SingularitySpy spy(rig.engine);
    Chip* released = chipAt(rig, 0, Kind::Plain, 1);
    Chip* lifted = chipAt(rig, 1, Kind::Plain, 1);
    Chip* kept = chipAt(rig, 2, Kind::Plain, 1);
    SingularityTrigger* s = nullptr;
    rig.at(100, [&] {
        s = SingularityTrigger::Make(rig.cell(0, 0), nullptr, SingularityTrigger::TYPE_TINT, 0);
        s->activationColor = rig.engine.colors().atIndex(3);
        rig.field.addTrigger(s);
        // Equal times run in the order added.
        s->addAction(rig.field, nullptr, 50, Action::ACTION_END, 0);
        s->addAction(rig.field, kept, 50, Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT, 0);
        s->addAction(rig.field, nullptr, 50, Action::ACTION_PRE_END, 0);
        s->addAction(rig.field, released, 20, Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT, 0);
        s->addAction(rig.field, lifted, 20, Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT, 0);
        s->runTrigger(rig.field);
        // The capture comes with addAction, 20 ticks before the paint is due.
        EXPECT_TRUE(released->isCaptured());
    });
    Chip* liftedOut = nullptr;
    // Both chips go before tick 120 in different ways: the first is destroyed, the second lives on
    // outside the field.
    rig.at(110, [&] {
        rig.cell(0, 0)->extractChip(rig.field)->dispose();
        liftedOut = rig.cell(0, 1)->extractChip(rig.field);
    });
    // Tick 140 lies between the two groups, so exactly the two actions without a usable chip have
    // fired.
    rig.at(140, [&] {
        EXPECT_EQ(s->firedEvents, 2) << "the empty actions still count";
        EXPECT_EQ(liftedOut->getColor(), rig.engine.colors().atIndex(1)) << "not painted";
    });
    rig.runUntil(200);
    // The actions at tick 120 leave no lines at all, while the END and PRE_END actions still send
    // their begin and end reports, with "none" in place of a chip.
    EXPECT_EQ(spy.linesWith({"Signularity", "onSingularityActsOnChipEnd", "onChipRecolored",
                             "onSingularityDecays"}),
              (std::vector<std::string>{
                  "38 onSignularityActsOnChipBegin(SingularityTrigger#1, "
                  "SingularityActionInstance#1, none)",
                  "39 onSingularityActsOnChipEnd()",
                  "38 onSignularityActsOnChipBegin(SingularityTrigger#1, "
                  "SingularityActionInstance#2, Chip#3)",
                  "45 onChipRecolored(Chip#3, color:3)",
                  "39 onSingularityActsOnChipEnd()",
                  "38 onSignularityActsOnChipBegin(SingularityTrigger#1, "
                  "SingularityActionInstance#3, none)",
                  "39 onSingularityActsOnChipEnd()",
                  "41 onSingularityDecays(SingularityTrigger#1)",
              }));
    EXPECT_FALSE(liftedOut->isCaptured()) << "the decayed singularity let go";
    // The chip was taken out of the field, so the test disposes of it, after checking that the
    // singularity no longer holds it.
    liftedOut->dispose();
    rig.finish();
}

TEST(SingularityTest, TheLauncherSchedulesTheSuperTintOverTwoColours) {
    ChipRig rig(2, 4);
    SingularitySpy spy(rig.engine);
    rig.engine.rng().initialize(0, kSeed);
    // Three chips of colour 2, two of colour 4 and one of the tint's colour 0. The mask and the
    // table expect colour 2 to be taken along and colour 4 to be left alone.
    const struct {
        int32_t row, column, color;
    } board[] = {{0, 1, 4}, {0, 2, 2}, {0, 3, 4}, {1, 0, 2}, {1, 2, 2}, {1, 3, 0}};
    for (const auto& at : board) {
        NormalChip* chip = NormalChip::Make(rig.field);
        chip->withColor(rig.engine.colors().atIndex(at.color));
        rig.cell(at.row, at.column)->putChip(rig.field, chip);
    }
    // The colour 2 chips and then the one of colour 0. The pointers are kept from before the run
    // because the table refers to the chips by their place in this list.
    const std::vector<Chip*> chips = {rig.cell(0, 2)->currentChip, rig.cell(1, 0)->currentChip,
                                      rig.cell(1, 2)->currentChip, rig.cell(1, 3)->currentChip};
    SingularityConfig& config = SingularityConfig::Instance;
    rig.at(100, [&] {
        // The config is one shared object, so it is reset before being filled; otherwise settings
        // from another test would carry over.
        config = SingularityConfig();
        config.colors_count = SingularityConfig::COLORS_2;
        config.color = rig.engine.colors().atIndex(0);
        config.activation_seq = &rig.constants.TintActivationSeq;
        config.explosion_seq = &rig.constants.TintBombExplosionSeq;
        config.action = Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT | Action::ACTION_CHARGE;
        config.cell = rig.cell(0, 0);
        SingularityTrigger* s =
            SingularityTrigger::Make(rig.cell(0, 0), nullptr, SingularityTrigger::TYPE_TINT, 0);
        s->activationColor = config.color;
        rig.field.addTrigger(s);
        // Plans the actions and writes the results back: the mask into the trigger and the unlock
        // time into the config. It comes after the config is filled and before runTrigger.
        rig.field.singularityLauncher().constructTrigger(s, config);
        EXPECT_EQ(s->colorMask, kLauncherMask);
        EXPECT_EQ(config.unlock_time, kLauncherUnlock + rig.constants.TintDecayTime);
        // The two locks differ: matching is locked for colour 0 only (mask 1), selection for both
        // colours (mask 5).
        EXPECT_EQ(rig.field.getLockedMatchMask(), 1);
        EXPECT_EQ(rig.field.getLockedSelectionMask(), kLauncherMask);
        // The unlock time counts from the launch at tick 100, so the cell is released at 100 +
        // 11250 = 11350. One tick later, at 11351, the match lock has to be gone.
        EXPECT_EQ(rig.cell(1, 0)->releaseTimestamp, 100 + kLauncherUnlock);
        // Compares the next random value instead of counting draws: one draw more or fewer by the
        // launcher would shift it. It is read before runTrigger so that only the planning is
        // measured.
        EXPECT_EQ(rig.engine.rng().nextInt(65536), kLauncherTwoNext);
        s->runTrigger(rig.field);
    });
    rig.at(100 + kLauncherUnlock + 1, [&] { EXPECT_EQ(rig.field.getLockedMatchMask(), 0); });
    rig.finish();
    spy.expectCaptures(rowsOf(kLauncherTwo), chips, nullptr);
    spy.expectRuns(rowsOf(kLauncherTwo), 100);
    EXPECT_EQ(spy.count("onSingularityDecays"), 1);
}

// With no chips on the board the launcher still plans two closing actions. They need no chip, so
// the singularity runs and ends by itself.
TEST(SingularityTest, ASuperTintWithNothingToTakeDrawsNothingAndEndsAfterItsTwoEndActions) {
    ChipRig rig(1, 3);
    SingularitySpy spy(rig.engine);
    rig.engine.rng().initialize(0, kSeed);
    SingularityConfig& config = SingularityConfig::Instance;
    rig.at(100, [&] {
        config = SingularityConfig();
        config.color = rig.engine.colors().atIndex(0);
        config.activation_seq = &rig.constants.TintActivationSeq;
        config.action = Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT;
        SingularityTrigger* s =
            SingularityTrigger::Make(rig.cell(0, 0), nullptr, SingularityTrigger::TYPE_TINT, 0);
        s->activationColor = config.color;
        rig.field.addTrigger(s);
        rig.field.singularityLauncher().constructTrigger(s, config);
        EXPECT_EQ(config.unlock_time, kLauncherEmptyUnlock + rig.constants.TintDecayTime);
        EXPECT_EQ(rig.engine.rng().nextInt(65536), kLauncherEmptyNext);
        s->runTrigger(rig.field);
    });
    // Tick 1599, one before the second action at 1600: the singularity must not end after the
    // first of the two.
    rig.at(100 + kLauncherEmpty[1].time - 1,
           [&] { EXPECT_EQ(rig.field.runningTriggers().size(), 1u); });
    rig.finish();
    spy.expectCaptures(rowsOf(kLauncherEmpty), {}, nullptr);
    spy.expectRuns(rowsOf(kLauncherEmpty), 100);
    EXPECT_TRUE(rig.field.runningTriggers().empty());
}

}  // namespace
