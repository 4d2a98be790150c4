// The chip, colour, bonus, combo, blocker, tile, plate and energy-cube goal kinds on real pieces:
// what one event is worth, what a piece on the board still counts, and how targets grow.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "match3/engine/combo/Combo.h"
#include "match3/engine/combo/ComboInstance.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/plate/TripleBlocker.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/goal/GoalEvent.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/type/TaskType.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Direction.h"

namespace match3::testing {
namespace {

using E = GoalEventType;

// Returns the registry's shared object. The pointer is dereferenced unchecked, so only registered
// ids may be passed.
TaskType& type(std::string_view id) {
    return *TaskTypeRegistry::Get(id);
}

// Puts the chip into row 0 and hands the pointer back, so that a test can build, place and keep it
// in one expression.
Chip* chipIn(PieceRig& rig, int32_t column, Chip* chip) {
    rig.cell(0, column).putChip(rig.field, chip);
    return chip;
}

// The value of an event on the chip, and whether the event was consumed.
std::string value(PieceRig& rig, std::string_view id, const GoalEventType& kind, Chip* chip) {
    // A new event is made for each query, so a consumed mark from one goal cannot leak into the
    // next question about the same chip.
    GoalEvent* event = GoalEvent::Make(kind, chip);
    const int32_t v = type(id).onGoalEvent(rig.field, *event);
    // Joining both answers lets one comparison check them together: a value of 1 that left the
    // event unconsumed would read "1" and not match "1 consumed". The mark has to be read before
    // the event is disposed of.
    const std::string out = std::to_string(v) + (event->consumed ? " consumed" : "");
    event->dispose();
    return out;
}

// The goals go by the chip's colour and not by its kind: a red line bonus is worth as much as a
// plain red chip. Making that same bonus adds nothing to the colour goal, and a chip without a
// colour adds nothing either.
TEST(TaskTypeFamiliesTest, ColourGoalsCountTheLevelsSlotBonusesIncludedColourlessNever) {
    PieceRig rig(1, 4);
    // Colours are taken by slot: 4 is the one the "red" goal answers to and 1 the one for "blue",
    // as the values below confirm.
    EngineColor* red = rig.engine.colors().atIndex(4);
    EngineColor* blue = rig.engine.colors().atIndex(1);
    Chip* plain = chipIn(rig, 0, NormalChip::Make(rig.field)->withColor(red));
    Chip* line = chipIn(rig, 1, LineChip::Make(rig.field, Direction::Horizontal)->withColor(red));
    Chip* other = chipIn(rig, 2, NormalChip::Make(rig.field)->withColor(blue));
    // Left without a withColor call on purpose, to have a chip that belongs to no slot.
    Chip* colourless = chipIn(rig, 3, NormalChip::Make(rig.field));
    EXPECT_EQ(value(rig, "red", E::ChipDestroy, plain), "1 consumed");
    EXPECT_EQ(value(rig, "red", E::ChipDestroy, line), "1 consumed");
    EXPECT_EQ(value(rig, "red", E::ChipDestroy, other), "0") << "a 0 answer leaves it unconsumed";
    EXPECT_EQ(value(rig, "red", E::ChipDestroy, colourless), "0");
    EXPECT_EQ(value(rig, "red", E::MakeBonus, line), "0");
    EXPECT_EQ(value(rig, "blue", E::ChipDestroy, other), "1 consumed");
    EXPECT_EQ(type("purple").countGoalsChip(other), 0);
}

// Four bonuses, two from the default set and two from the alternate one, are run through the "use"
// goals (on destruction) and the "make" goals (on creation). Alternate pieces are refused by
// "bonus" and "line" when destroyed but accepted by "make_bonus" when made.
TEST(TaskTypeFamiliesTest, BonusGoalsTellMadeFromUsedAndTheAlternateSetFromTheDefault) {
    PieceRig rig(1, 4);
    Chip* line = chipIn(rig, 0, LineChip::Make(rig.field, Direction::Vertical));
    Chip* alt = chipIn(rig, 1, AltMineChip::Make(rig.field));
    Chip* mine = chipIn(rig, 2, MineChip::Make(rig.field));
    Chip* altLine = chipIn(rig, 3, AltLineChip::Make(rig.field, Direction::Vertical));
    EXPECT_EQ(value(rig, "bonus", E::ChipDestroy, altLine), "0");
    EXPECT_EQ(value(rig, "line", E::ChipDestroy, altLine), "0");
    EXPECT_EQ(value(rig, "make_bonus", E::MakeBonus, altLine), "1 consumed");
    // "make_line" is narrower than "make_bonus": it refuses the alternate line that the wider goal
    // has just accepted.
    EXPECT_EQ(value(rig, "make_line", E::MakeBonus, altLine), "0");
    EXPECT_EQ(value(rig, "bonus", E::ChipDestroy, line), "1 consumed");
    EXPECT_EQ(value(rig, "bonus", E::ChipDestroy, alt), "0");
    EXPECT_EQ(value(rig, "line", E::ChipDestroy, alt), "0");
    EXPECT_EQ(value(rig, "make_bonus", E::MakeBonus, alt), "1 consumed");
    EXPECT_EQ(value(rig, "make_line", E::MakeBonus, alt), "0");
    EXPECT_EQ(value(rig, "make_line", E::MakeBonus, line), "1 consumed");
    EXPECT_EQ(value(rig, "make_line", E::MakeBonus, mine), "0");
    EXPECT_EQ(value(rig, "mine", E::ChipDestroy, mine), "1 consumed");
    EXPECT_EQ(type("make_bonus").countGoalsChip(line), 0) << "making counts nothing on the board";
    EXPECT_EQ(type("bonus").countGoalsChip(mine), 1);
    // A mask of 0 goes with the zero count above: the goal looks at nothing lying on the board.
    EXPECT_EQ(type("make_line").getCountMask(), 0);
}

TEST(TaskTypeFamiliesTest, ComboGoalsCompareOnlyTheCombinationAndFishyGoalsTheFish) {
    PieceRig rig(1, 3);
    Chip* line = chipIn(rig, 0, LineChip::Make(rig.field, Direction::Vertical));
    Chip* mine = chipIn(rig, 1, MineChip::Make(rig.field));
    // Runs the same combination with its two chips in either order. Both "mine_line" and
    // "line_mine" must answer 1 each time, so neither the order of the chips nor that of the words
    // in the id matters.
    for (const auto& [a, b] : {std::pair{line, mine}, std::pair{mine, line}}) {
        ComboInstance& combo = ComboInstance::Temp(a, b, &Combo::LineMine);
        EXPECT_EQ(type("mine_line").onComboGoalEvent(rig.field, E::Combo, combo), 1);
        EXPECT_EQ(type("line_mine").onComboGoalEvent(rig.field, E::Combo, combo), 1);
        EXPECT_EQ(type("line_line").onComboGoalEvent(rig.field, E::Combo, combo), 0);
    }
    // The cast gives access to the fishy flag. One chip is asked before and after the flag is set,
    // so the change from 0 to 1 can only come from the flag.
    auto* fishy = static_cast<MundaneChip*>(chipIn(rig, 2, NormalChip::Make(rig.field)));
    EXPECT_EQ(value(rig, "fish", E::ChipDestroy, fishy), "0");
    fishy->fishy = true;
    EXPECT_EQ(value(rig, "fish", E::ChipDestroy, fishy), "1 consumed");
    EXPECT_EQ(value(rig, "bubble", E::ChipDestroy, fishy), "1 consumed");
}

// Two honey covers, one with a bee and one without, and a gum cover are first counted as they lie,
// then the honey is hit. Three tasks watch the same hits and must come apart: one counts layers,
// one whole covers, one covers with a bee.
TEST(TaskTypeFamiliesTest, BlockerGoalsCountLayersOrWholeCoversAndBeesOnlyWithTheBee) {
    PieceRig rig(1, 3);
    // The level argument 2 stands for three layers, as the hits below show: one layer goes with
    // the first hit and two with the second. The last argument adds the bee.
    CoverBound* honey = CoverBound::Make(rig.field, CoverBound::TYPE_HONEY, 2, true);
    CoverBound* plainHoney = CoverBound::Make(rig.field, CoverBound::TYPE_HONEY, 0, false);
    CoverBound* gum = CoverBound::Make(rig.field, CoverBound::TYPE_GUM, 0, false);
    rig.cell(0, 0).putCover(rig.field, honey);
    rig.cell(0, 1).putCover(rig.field, plainHoney);
    rig.cell(0, 2).putCover(rig.field, gum);
    EXPECT_EQ(type("honey").countGoalsCover(honey), 1) << "once per piece, whatever its levels";
    EXPECT_EQ(type("honeybee").countGoalsCover(honey), 1);
    EXPECT_EQ(type("honeybee").countGoalsCover(plainHoney), 0);
    EXPECT_EQ(type("gum").countGoalsCover(gum), 1);
    EXPECT_EQ(type("chocolate").countGoalsCover(honey), 0);
    // Targets of 10 keep the tasks from filling up, as the highest count reached here is 3.
    GoalTask* layers = GoalTask::Make(&type("honey"), 10, 0, false);
    GoalTask* covers = GoalTask::Make(&type("honey_x"), 10, 0, false);
    GoalTask* bees = GoalTask::Make(&type("honeybee"), 10, 0, false);
    // The tasks have to be on the list before the first hit, as their counters are driven by the
    // hits alone.
    for (GoalTask* task : {layers, covers, bees})
        rig.engine.taskList().addTask(task);
    rig.hit(0, 0, HitSource::ID_MATCH, 1);
    EXPECT_EQ(layers->current, 1);
    // Two layers are left, so the layer count goes from 1 to 3 in one hit. The cover is now gone,
    // which is what the other two tasks were waiting for.
    rig.hit(0, 0, HitSource::ID_DEBUG, 2, HitSource::FLAG_DESTROY);
    EXPECT_EQ(layers->current, 3) << "a destroying hit counts every layer still there";
    EXPECT_EQ(covers->current, 1);
    EXPECT_EQ(bees->current, 1);
    // The plain honey was made with level 0, so an ordinary hit removes it whole: the cover count
    // rises to 2 while the bee count stays at 1.
    rig.hit(0, 1, HitSource::ID_MATCH, 3);
    EXPECT_EQ(covers->current, 2);
    EXPECT_EQ(bees->current, 1) << "a honey cover without a bee";
}

// Pairs of ids differ only by the "_x" ending, and the checks set them side by side: the plain id
// answers for every level or layer, the "_x" id for whole tiles. Types of another class answer 0.
TEST(TaskTypeFamiliesTest, TileAndPlateGoalsCountTheirClassAndGrowPerLevelOrPerTile) {
    PieceRig rig(1, 2);
    TileEngineGold* gold = TileEngineGold::Make(rig.field, 0);
    TileEngineGum* gumTile = TileEngineGum::Make(rig.field);
    rig.cell(0, 0).putTile(gold);
    rig.cell(0, 1).putTile(gumTile);
    EXPECT_EQ(type("gold_tile").onGoalTileGrows(rig.field, gold), 1);
    EXPECT_EQ(type("gold_tile_x").onGoalTileGrows(rig.field, gold), 1) << "a new tile";
    // The level is written straight into the tile, so the goal types see a tile that has grown
    // without any growth having run. From here "gold_tile" still answers 1 but "gold_tile_x" 0.
    gold->level = 1;
    EXPECT_EQ(type("gold_tile").onGoalTileGrows(rig.field, gold), 1);
    EXPECT_EQ(type("gold_tile_x").onGoalTileGrows(rig.field, gold), 0) << "a level added";
    EXPECT_EQ(type("ice").countGoalsTile(gold), 0);
    EXPECT_EQ(type("gum").countGoalsTile(gumTile), 1);
    EXPECT_EQ(type("gum_x").countGoalsTile(gumTile), 1);
    // Losing a layer is worth 1 to "gum" and nothing to "gum_x", though both counted the tile once
    // while it lay on the board.
    EXPECT_EQ(type("gum").onTileGoalEvent(rig.field, E::TileLayerDestroyed, gumTile), 1);
    EXPECT_EQ(type("gum_x").onTileGoalEvent(rig.field, E::TileLayerDestroyed, gumTile), 0);

    TripleBlocker* triple = TripleBlocker::Make(2);
    PlateBlocker* blocker = PlateBlocker::Make();
    // For the destroyed plate itself both ids give 1. Both also refuse the other plate class,
    // which has a goal of its own.
    for (std::string_view id : {"triple_blocker", "triple_blocker_x"}) {
        EXPECT_EQ(type(id).onPlateGoalEvent(rig.field, E::PlateDestroy, triple), 1) << id;
        EXPECT_EQ(type(id).countGoalsPlate(blocker), 0) << id;
    }
    EXPECT_EQ(type("plate_blocker").onPlateGoalEvent(rig.field, E::PlateDestroy, blocker), 1);
    // The two plates were never placed on the board, so the test has to dispose of them.
    triple->dispose();
    blocker->dispose();
}

// This goal grows by spreading, so what remains to be done is the number of cells that still lack
// a cube. A cell drops out of that count either by holding a cube or by having one on its way.
TEST(TaskTypeFamiliesTest,
     TheEnergycubeGoalCountsCubesSpreadAndCellsNeitherHoldingNorExpectingOne) {
    PieceRig rig(1, 3);
    TaskType& cubes = type("energycube");
    SubchipEnergycube* cube = SubchipEnergycube::Make();
    rig.cell(0, 0).putSubchip(cube);
    EXPECT_EQ(cubes.onSubchipGoalEvent(rig.field, E::EnergycubeFlows, cube), 1);
    // The same cube with another flow event is worth nothing, so the event kind is checked as well
    // as the piece. A null piece gives 0 instead of failing.
    EXPECT_EQ(cubes.onSubchipGoalEvent(rig.field, E::JamFlows, cube), 0);
    EXPECT_EQ(cubes.onSubchipGoalEvent(rig.field, E::EnergycubeFlows, nullptr), 0);
    EXPECT_EQ(cubes.countGoalsInCell(rig.cell(0, 0)), 0) << "holds one";
    EXPECT_EQ(cubes.countGoalsInCell(rig.cell(0, 1)), 1);
    SubchipCell* node = rig.cell(0, 2).subchipCell;
    // Guards the write through the pointer that follows.
    ASSERT_NE(node, nullptr);
    // Borrows the cube that already lies in cell 0,0 to imitate one on its way. No real fall is
    // run.
    node->incoming = cube;
    EXPECT_EQ(cubes.countGoalsInCell(rig.cell(0, 2)), 0) << "one is falling into it";
    // Takes the borrowed pointer out again, so that one cube is not left referenced by two cells
    // when the rig is torn down.
    node->incoming = nullptr;
}

TEST(TaskTypeFamiliesTest, TheJamGoalCountsJamSpreadAndCellsWithoutJam) {
    PieceRig rig(1, 3);
    TaskType& jam = type("jam");
    // The mask names cells alone: the goal counts places without jam, not pieces, which is why an
    // empty cell is worth 1 below.
    EXPECT_EQ(jam.getCountMask(), TaskType::CELL_BIT);
    rig.field.spreadJam(rig.cell(0, 0));
    // The spread itself creates the tile, so the test has to look it up by its layer before it can
    // ask about it.
    const Tile* spread = rig.cell(0, 0).tiles.find(Tile::LayerJam);
    ASSERT_NE(spread, nullptr);
    EXPECT_EQ(jam.onTileGoalEvent(rig.field, E::JamFlows, spread), 1);
    // Only the flow event counts. Destroying a jam tile adds nothing, and neither does a flow
    // event without a tile.
    EXPECT_EQ(jam.onTileGoalEvent(rig.field, E::TileDestroyed, spread), 0);
    EXPECT_EQ(jam.onTileGoalEvent(rig.field, E::JamFlows, nullptr), 0);
    EXPECT_EQ(jam.countGoalsInCell(rig.cell(0, 0)), 0) << "holds jam";
    EXPECT_EQ(jam.countGoalsInCell(rig.cell(0, 1)), 1);
    TileEngineIce* ice = TileEngineIce::Make(rig.field, 0);
    rig.cell(0, 2).putTile(ice);
    EXPECT_EQ(jam.countGoalsInCell(rig.cell(0, 2)), 1) << "a tile of another kind is no jam";
    // The right event with the wrong tile is still 0, so the type looks at the tile's kind too.
    EXPECT_EQ(jam.onTileGoalEvent(rig.field, E::JamFlows, ice), 0);
}

}  // namespace
}  // namespace match3::testing
