// What a singularity's actions tell the goals, and where its jam spread may land: a chip it
// converts into a bonus counts for the goals of making bonuses as the bonus it became, and
// jam goes only into cells whose covers, chip and tiles all take jam.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/chip/ChipRig.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/trigger/SingularityActionInstance.h"
#include "match3/engine/trigger/SingularityTrigger.h"

namespace match3::testing {
namespace {

using Action = SingularityActionInstance;

NormalChip* plainIn(ChipRig& rig, int32_t column, int32_t color) {
    NormalChip* chip = NormalChip::Make(rig.field);
    chip->withColor(rig.engine.colors().atIndex(color));
    rig.cell(0, column)->putChip(rig.field, chip);
    return chip;
}

// One singularity that runs the action on each chip at tick 110.
void act(ChipRig& rig, const std::vector<Chip*>& chips, int32_t flags, int32_t hitFlags = 0) {
    // The action's delay of 10 counts from this tick, which gives 110. The trigger joins the field
    // and gets its actions before runTrigger starts it.
    rig.at(100, [&rig, chips, flags, hitFlags] {
        SingularityTrigger* s = SingularityTrigger::Make(rig.cell(0, 0), nullptr,
                                                         SingularityTrigger::TYPE_OMNI, hitFlags);
        rig.field.addTrigger(s);
        for (Chip* chip : chips)
            s->addAction(rig.field, chip, 10, flags, 700);
        s->runTrigger(rig.field);
    });
    // Runs past tick 110, so the caller can read the results as soon as act() returns.
    rig.runUntil(120);
}

// Call it before act(): the goal has to be in the task list when the conversions are reported.
GoalTask* goal(ChipRig& rig, std::string_view id) {
    GoalTask* task = GoalTask::Make(TaskTypeRegistry::Get(id), 10, 0, false);
    rig.engine.taskList().addTask(task);
    return task;
}

// Two chips are converted in each row, so a line conversion adds 2 to the general goal, 2 to the
// line goal and nothing to the bomb goal. Painting makes no bonus and leaves all three at 0.
TEST(SingularityGoalsTest, AConversionCountsForTheGoalsOfTheBonusItMade) {
    struct Case {
        const char* name;
        int32_t flags;
        int32_t makeBonus, makeLine, makeBomb;
    };
    const Case cases[] = {
        {"line", Action::ACTION_CONVERT_TO_LINE, 2, 2, 0},
        {"bomb", Action::ACTION_CONVERT_TO_BOMB, 2, 0, 2},
        {"paint only", Action::ACTION_PAINT_TO_SINGULARITY_COLOR_BIT, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new rig for each row keeps the counts of one case out of the next.
        ChipRig rig(1, 3);
        GoalTask* makeBonus = goal(rig, "make_bonus");
        GoalTask* makeLine = goal(rig, "make_line");
        GoalTask* makeBomb = goal(rig, "make_bomb");
        std::vector<Chip*> chips{plainIn(rig, 1, 2), plainIn(rig, 2, 3)};
        act(rig, chips, c.flags);
        EXPECT_EQ(makeBonus->current, c.makeBonus) << c.name;
        EXPECT_EQ(makeLine->current, c.makeLine) << c.name;
        EXPECT_EQ(makeBomb->current, c.makeBomb) << c.name;
    }
}

// Ice and cover are tried one at a time, so each is shown to keep the jam out by itself; the open
// cell shows that the same action does spread otherwise.
TEST(SingularityGoalsTest, TheJamActionSpreadsOnlyIntoCellsThatTakeJam) {
    struct Case {
        const char* name;
        bool ice;
        bool cover;
        bool jammed;
    };
    const Case cases[] = {
        {"open cell", false, false, true},
        {"under ice", true, false, false},
        {"under a jam-tight cover", false, true, false},
    };
    for (const Case& c : cases) {
        ChipRig rig(1, 3);
        EngineCell& cell = *rig.cell(0, 1);
        Chip* chip = plainIn(rig, 1, 2);
        if (c.ice)
            cell.putTile(TileEngineIce::Make(rig.field, 1));
        if (c.cover)
            cell.putCover(rig.field,
                          CoverBound::Make(rig.field, CoverBound::TYPE_CHOCOLATE, 0, false));
        // Jam is named twice: as the action to run and as a flag of the singularity's hit, which
        // act() leaves at 0 by default.
        act(rig, {chip}, Action::ACTION_SPREAD_JAM, HitSource::FLAG_JAM);
        // The tile and the report are checked together, so a jam without its report fails, and so
        // does a report without a jam.
        EXPECT_EQ(cell.tiles.find(Tile::LayerJam) != nullptr, c.jammed) << c.name;
        EXPECT_EQ(rig.count("onJamFlows"), c.jammed ? 1 : 0) << c.name;
    }
}

}  // namespace
}  // namespace match3::testing
