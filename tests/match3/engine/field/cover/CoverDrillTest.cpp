/*
 * Exercises drills, two-cell pieces made of a core, which holds a colour and a count, and a bit
 * beside it. Destroyed chips of that colour reach the core's task through the goal watcher and
 * lower the count. The drill manager collects registered tasks, and its validate pass sorts them
 * by priority and hands them on to be fed, so tests that feed drills call it after placing them.
 * At 0 a drill leaves the list at once, but it fires its arrows and begins to decay only after
 * DrillActivateDelay.
 */
#include "match3/engine/field/cover/CoverDrill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverMagicBox.h"
#include "match3/engine/field/supply/DrillManager.h"
#include "match3/engine/field/supply/MagicBoxManager.h"
#include "match3/engine/goal/GoalEvent.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverLayer.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// A core at (row, column) with its bit on the right.
CoverDrillCore* drill(PieceRig& rig, int32_t row, int32_t column, int32_t slot, int32_t count,
                      int32_t priority, bool withBit = true) {
    CoverDrillCore* core = CoverDrillCore::Make(rig.field, rig.engine.colors().atIndex(slot),
                                                &Side::Right, count, priority);
    rig.cell(row, column).putCover(rig.field, core);
    if (withBit)
        rig.cell(row, column + 1).putCover(rig.field, CoverDrillBit::Make(rig.field, &Side::Right));
    return core;
}

// One destroyed chip of the colour slot, as the goal watcher hears of it.
void destroyChip(PieceRig& rig, int32_t slot) {
    NormalChip* chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(slot));
    // Raising the event directly lowers a count without a match, a hit or any passing time. The
    // chip never enters a cell, so it is disposed of here.
    rig.field.goalWatcher().raiseChipEvent(GoalEventType::ChipDestroy, chip);
    chip->dispose();
}

TEST(CoverDrillTest, TheLowerPriorityDrillOfAColourIsFedFirstAndTheOtherOnlyOnceItIsDone) {
    PieceRig rig(2, 4);
    CoverDrillCore* late = drill(rig, 0, 0, 4, 2, 5);
    CoverDrillCore* early = drill(rig, 1, 0, 4, 2, 1);
    CoverDrillCore* other = drill(rig, 0, 2, 1, 2, 0);
    rig.field.drillManager().validate();
    // The list is ordered by priority across colours: 0 for other, 1 for early and 5 for late,
    // although late was placed first.
    ASSERT_EQ(rig.field.drillManager().handedTasks(),
              (std::vector<DrillTask*>{&other->task, &early->task, &late->task}));
    // The first two chips take early from 2 to 0, and the third goes to late, which drops from 2
    // to 1. No chip is counted by both drills.
    for (int i = 0; i < 3; ++i)
        destroyChip(rig, 4);
    EXPECT_EQ(early->count, 0);
    EXPECT_FALSE(early->isRegistered()) << "a drill at 0 leaves at once";
    EXPECT_EQ(late->count, 1);
    EXPECT_EQ(other->count, 2) << "another colour counts nothing";
    EXPECT_EQ(rig.goals.texts(), Lines{"goal drill_activated drill"});
}

TEST(CoverDrillTest, AScoreWorthMoreThanTheCountLeftEndsAtZero) {
    PieceRig rig(1, 2);
    CoverDrillCore* core = drill(rig, 0, 0, 0, 2, 0);
    // The event carries no chip, and the cast gives the null pointer its type. The score is passed
    // straight to the task: 5 against a count of 2 must stop at 0 and not go to -3.
    GoalEvent* event = GoalEvent::Make(GoalEventType::ChipDestroy, static_cast<Chip*>(nullptr));
    core->task.onScoreGoalEvent(rig.field, *event, 5);
    event->dispose();
    EXPECT_EQ(core->count, 0);
    EXPECT_TRUE(core->task.isCompleted());
}

TEST(CoverDrillTest, ADrillUnderAnotherCoverCountsNothingUntilItIsUncovered) {
    PieceRig rig(1, 2);
    CoverBound* honey = CoverBound::Make(rig.field, CoverBound::TYPE_HONEY, 0, false);
    // The honey is put down before the drill and still counts as lying over the bit, so the order
    // of placing does not decide which cover is on top. A cover on the bit alone is enough to hold
    // back the core.
    rig.cell(0, 1).putCover(rig.field, honey);
    CoverDrillCore* core = drill(rig, 0, 0, 0, 2, 0);
    core->updateRegistration(rig.field);
    EXPECT_FALSE(core->isRegistered()) << "the honey lies over its bit";
    honey->destroyInstantly(rig.field);
    // The cell's validate pass follows the removal of the honey, and by its end the core is
    // registered without another call to updateRegistration from the test.
    rig.cell(0, 1).validate(rig.field);
    EXPECT_TRUE(core->isRegistered());
}

TEST(CoverDrillTest, AtZeroItActivatesFiresTwoArrowsAndBothPiecesGo) {
    PieceRig rig(1, 4);
    CoverDrillCore* core = drill(rig, 0, 0, 2, 1, 0);
    // The bit is looked up while the drill is still whole, so its state can be checked after
    // firing.
    CoverDrillBit* bit = core->bit(rig.field);
    rig.field.drillManager().validate();
    // Drops what placing and registering reported, so the transcript below starts with the score.
    rig.clear();
    destroyChip(rig, 2);
    const EngineConstants& k = rig.constants;
    // No time has passed yet: the score, the activation with its goal event and the unregistering
    // all happen within the one chip event.
    EXPECT_EQ(rig.transcript(),
              (Lines{"207 onDrillScore(CoverDrillCore#1, GoalEvent#1, 1)",
                     "208 onDrillActivates(CoverDrillCore#1)", "goal drill_activated drill",
                     "209 onDrillRegistrationChanged(CoverDrillCore#1, false)"}));
    rig.runUntil(k.DrillActivateDelay + 1);
    EXPECT_TRUE(core->isActivated());
    EXPECT_TRUE(bit->activated);
    EXPECT_TRUE(core->isDestroyed());
    EXPECT_TRUE(bit->isDestroyed());
    // The clock started at 0, so the drill fires at DrillActivateDelay and its decay time is
    // counted from there. Until then both pieces are destroyed but still decaying, and the core
    // already lets a jam through.
    EXPECT_EQ(core->decayTimestamp, k.DrillActivateDelay + k.DrillDestroyTime);
    EXPECT_TRUE(core->isTransparentForJam());
}

TEST(CoverDrillTest, TheFiredDrillHitsTheChipsBeneathItAndItsSecondArrowPassesAMagicBox) {
    PieceRig rig(1, 4);
    drill(rig, 0, 0, 2, 1, 0);
    for (int32_t c = 0; c < 2; ++c) {
        NormalChip* chip = NormalChip::Make(rig.field);
        // Slot 0 differs from the drill's slot 2, so these chips are only targets and do not count
        // towards the drill.
        chip->withColor(rig.engine.colors().atIndex(0));
        rig.cell(0, c).putChip(rig.field, chip);
    }
    CoverMagicBox* box = CoverMagicBox::Make(rig.field, 10);
    rig.cell(0, 3).putCover(rig.field, box);
    rig.field.drillManager().validate();
    // The box has to be active before the shot, so its manager gets its validate pass as well.
    rig.field.magicBoxManager().validate();
    ASSERT_TRUE(box->isActive());
    destroyChip(rig, 2);
    rig.clear();
    // The long run leaves room for the arrows, the box's volley and the decay of both drill
    // pieces, so the cells can be checked for being empty of them.
    rig.runUntil(rig.constants.DrillActivateDelay + 20000);
    EXPECT_EQ(rig.cell(0, 0).covers.find(CoverLayer::Drill), nullptr) << "fired and decayed";
    EXPECT_EQ(rig.cell(0, 1).covers.find(CoverLayer::Drill), nullptr);
    int32_t volleys = 0;
    int32_t destroyed = 0;
    for (const std::string& line : rig.listener.lines()) {
        // Each comparison adds 1 for a line that names the event and 0 for the others.
        volleys += line.find("onMagicBoxTriggerBegin") != std::string::npos;
        destroyed += line.find("onChipDestroyed") != std::string::npos;
    }
    EXPECT_EQ(volleys, 1)
        << "the first arrow destroys and counts three hits, the second is refused";
    EXPECT_EQ(destroyed, 2) << "the passes reach the chips under the core and the bit";
}

TEST(CoverDrillTest, ACountOfZeroFromTheStartNeverRegisters) {
    PieceRig rig(1, 2);
    CoverDrillCore* core = drill(rig, 0, 0, 0, 0, 0);
    // A count that starts at 0 is not treated as one that has just run out: there is no
    // registration, no activation and no event.
    core->updateRegistration(rig.field);
    EXPECT_FALSE(core->isRegistered());
    EXPECT_TRUE(rig.listener.lines().empty());
}

TEST(CoverDrillTest, DrillsWithoutAColourTaskOrAStraightSideAreRefused) {
    PieceRig rig(1, 1);
    // Turns the outcome into text, so an accepted drill shows up as a plain mismatch. A drill that
    // does get made is disposed of at once.
    const auto refuse = [&rig](const EngineColor* color, const Side* side) {
        try {
            CoverDrillCore::Make(rig.field, color, side, 1, 0)->dispose();
        } catch (const EngineExternalError& e) {
            return e.code() + ": " + e.why();
        }
        return std::string("accepted");
    };
    EXPECT_EQ(refuse(rig.engine.colors().atIndex(EngineColor::NoneIndex), &Side::Right),
              "drill_without_task: A drill of colour 'none' has no colour task to count");
    EXPECT_EQ(refuse(nullptr, &Side::Right),
              "drill_without_task: A drill of colour 'none' has no colour task to count");
    // This one is made outside the helper because its task type has to be read before it is
    // disposed of.
    CoverDrillCore* super =
        CoverDrillCore::Make(rig.field, rig.engine.colors().getSuperColor(), &Side::Right, 1, 0);
    EXPECT_EQ(super->taskType->id(), "super") << "the super colour has its colour task";
    super->dispose();
    EXPECT_EQ(refuse(rig.engine.colors().atIndex(0), &Side::RightTop),
              "invalid_drill_side: A drill needs a straight side, not 'righttop'");
}

TEST(DrillManagerTest, RegistrationsOfOnePassReachTheTaskManagerOnlyAsTheFinalSortedList) {
    PieceRig rig(3, 2);
    CoverDrillCore* a = drill(rig, 0, 0, 0, 3, 2);
    CoverDrillCore* b = drill(rig, 1, 0, 0, 3, 1);
    CoverDrillCore* c = drill(rig, 2, 0, 0, 3, 0);
    DrillManager& manager = rig.field.drillManager();
    // c has the lowest priority number and would head the list. It is withdrawn before the
    // validate pass, so it never gets there, and the list is still empty at this point.
    manager.unregisterTask(&c->task);
    EXPECT_TRUE(manager.handedTasks().empty());
    manager.validate();
    EXPECT_EQ(manager.handedTasks(), (std::vector<DrillTask*>{&b->task, &a->task}));
    // Registering waits for the validate pass but unregistering does not: b leaves the handed list
    // immediately, and the next chip takes a from 3 to 2 while b stays at 3.
    manager.unregisterTask(&b->task);
    EXPECT_EQ(manager.handedTasks(), std::vector<DrillTask*>{&a->task})
        << "an unregistered drill stops being fed at once";
    destroyChip(rig, 0);
    EXPECT_EQ(a->count, 2);
    EXPECT_EQ(b->count, 3);
}

}  // namespace
