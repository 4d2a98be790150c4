// The chip, cover and drill tools over levels crafted in memory that no file gives (drills
// without data, pieces at the field's edge, strokes where there are no cells, far points):
// nothing breaks, and where a tool finds nothing the level stays as it was.
#include <gtest/gtest.h>

#include <limits>

#include "ToolRig.h"
#include "match3/editor/canvas/tool/ToolChip.h"
#include "match3/editor/canvas/tool/ToolChipEgg.h"
#include "match3/editor/canvas/tool/ToolChipFrog.h"
#include "match3/editor/canvas/tool/ToolChipSnail.h"
#include "match3/editor/canvas/tool/ToolCover.h"
#include "match3/editor/canvas/tool/ToolDrillColor.h"
#include "match3/editor/canvas/tool/ToolDrillCount.h"
#include "match3/editor/canvas/tool/ToolDrillPriority.h"
#include "match3/editor/canvas/tool/ToolDrillSide.h"
#include "match3/editor/canvas/tool/ToolEggTag.h"
#include "match3/editor/canvas/tool/ToolEnergycube.h"
#include "match3/editor/canvas/tool/ToolFishyficate.h"
#include "match3/editor/canvas/tool/ToolGenericCover.h"
#include "match3/editor/canvas/tool/ToolGum.h"
#include "match3/editor/canvas/tool/ToolHoney.h"
#include "match3/editor/canvas/tool/ToolHoneybee.h"
#include "match3/editor/canvas/tool/ToolMutator.h"
#include "match3/editor/canvas/tool/ToolReciever.h"
#include "match3/editor/canvas/tool/ToolSnailTag.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"

using match3::Color;
using match3::Side;
using tool_testing::Alt;
using tool_testing::Click;
using tool_testing::ClickAt;
using tool_testing::Hover;
using tool_testing::Shift;
using tool_testing::Stroke;
using tool_testing::ToolList;

namespace {

// Plays strokes, hovers, keys and raw handler calls that have no valid target into the editing
// tools, and judges the outcome mostly by comparing a text snapshot of the level's cells from
// before with one from after. Two tests run the whole list from EveryTool; the other two build the
// few tools they need. Each test must load a fixture before its snapshot, because the snapshot
// reads the level the rig holds at that moment. The widget is handed raw pointers, so every tool
// is deselected with selectTool(nullptr), or replaced by another, before it is destroyed.
class ToolBadInputTest : public tool_testing::ToolTest {
protected:
    // The chips board, with a red drill facing right at (1, 2) that carries no data.
    void loadWithBareDrill() {
        // The load has to come first, since the lines after it edit the level it brings in.
        load("chips-plain.match3");
        // The cover goes straight into the cell instead of through a drill tool, which is what
        // leaves it without a count and a priority.
        level().field.cells.getCell(1, 2).covers.put(
            match3::CoverTemplate::Make(match3::CoverTypeDrill::Get(Side::Right, Color::Red)));
        // (1, 3) is the cell this drill faces: facing right from (1, 2) means one column more.
        level().field.cells.getCell(1, 3);
    }
    // Returns a string of its own, so a snapshot taken earlier does not follow later edits of the
    // level.
    std::string levelCells() { return tool_testing::DescribeCells(level().field.cells); }
};

// The returned list owns the tools. A range-for directly over the call keeps that list alive until
// the loop ends, so the raw pointers given to the widget stay valid meanwhile.
ToolList EveryTool() {
    ToolList tools;
    // A null chip type makes the eraser, as in the chip table's case of that name.
    tools.push_back(std::make_unique<match3::ToolChip>(nullptr));
    tools.push_back(
        std::make_unique<match3::ToolChip>(&match3::ChipRegistry::Regulars().Normal(Color::Red)));
    tools.push_back(std::make_unique<match3::ToolChipFrog>(0, 1, nullptr));
    // With -1 for both numbers and a colour this is the tool of the chip table's tongue case,
    // which is tried there with a frog under it and without.
    tools.push_back(std::make_unique<match3::ToolChipFrog>(-1, -1, &Color::Green));
    tools.push_back(std::make_unique<match3::ToolChipEgg>(0));
    tools.push_back(std::make_unique<match3::ToolChipSnail>(Color::Red));
    tools.push_back(std::make_unique<match3::ToolEggTag>());
    tools.push_back(std::make_unique<match3::ToolSnailTag>());
    tools.push_back(std::make_unique<match3::ToolFishyficate>());
    tools.push_back(std::make_unique<match3::ToolEnergycube>());
    tools.push_back(std::make_unique<match3::ToolMutator>(match3::CellMutator::MakeFishy));
    // Here too null stands for the eraser, this time of covers.
    tools.push_back(std::make_unique<match3::ToolCover>(nullptr, true));
    tools.push_back(std::make_unique<match3::ToolCover>(&match3::CoverRegistry::Stone(1), true));
    tools.push_back(std::make_unique<match3::ToolHoney>(2, true));
    tools.push_back(std::make_unique<match3::ToolHoneybee>());
    tools.push_back(std::make_unique<match3::ToolGum>(match3::ToolGum::COVER));
    tools.push_back(std::make_unique<match3::ToolReciever>(match3::ToolReciever::JAM, true));
    tools.push_back(
        std::make_unique<match3::ToolGenericCover>(match3::CoverTypeBush::Get(0), true));
    tools.push_back(std::make_unique<match3::ToolDrillColor>(Color::Yellow));
    tools.push_back(std::make_unique<match3::ToolDrillSide>(Side::Top));
    tools.push_back(std::make_unique<match3::ToolDrillCount>());
    tools.push_back(std::make_unique<match3::ToolDrillPriority>());
    return tools;
}

// The snapshot is taken once, before all the tools, so a change made by one tool also fails the
// check for each tool after it. The first failure names the culprit.
TEST_F(ToolBadInputTest, StrokesWhereThereAreNoCellsLeaveTheLevelAsItWas) {
    load("chips-plain.match3");
    const std::string before = levelCells();
    for (auto& tool : EveryTool()) {
        widget->selectTool(tool.get());
        // Above and left of the board, with and without each modifier.
        for (int32_t key : {0, 16, 17, 18}) {
            // 0 means that no key is held; it has to become an empty list, or it would be played
            // as a key with code 0.
            const std::vector<int32_t> keys =
                key ? std::vector<int32_t>{key} : std::vector<int32_t>{};
            run(Stroke({{-2, -2}, {-2, -1}, {-1, -2}}, keys));
            // Keys act on the cell under the pointer, so the hover first puts the pointer where
            // there is no cell. 57 is the digit 9 and 88 is X, both of which the drill priority
            // tool reacts to.
            run(Hover(-2, -2) + "1 key down 57\n2 key up 57\n3 key down 88\n4 key up 88\n");
        }
        // Deselecting before the comparison brings whatever a tool does on leaving into the check.
        widget->selectTool(nullptr);
        // typeid on a reference to the base class gives the concrete type, so the failure message
        // tells which tool of the list it was.
        const match3::Tool& made = *tool;
        EXPECT_EQ(levelCells(), before) << typeid(made).name();
    }
}

// Calls the handlers directly, first on a tool that has no field yet and then on the same tool
// once selected. A handler may therefore not count on select having run.
TEST_F(ToolBadInputTest, FarPointsAndToolsNeverSelectedBreakNothing) {
    load("chips-plain.match3");
    const std::string before = levelCells();
    // Converting a double this large to a 32-bit cell index is undefined in C++, so it must be
    // ruled out before the cast. NaN is harder still: every ordered comparison with it is false,
    // so a check such as x < 0 does not catch it.
    const double far = std::numeric_limits<double>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (auto& tool : EveryTool()) {
        // The widget is bypassed here, so the flag it would keep during a touch is set by hand.
        tool->touching = true;
        tool->onTouchBegin(far, -far);
        tool->onTouchMove(far, -far);
        tool->onTouchMovePassive(nan, nan);
        tool->onTouchEnd(far, far, true);
        widget->selectTool(tool.get());
        tool->touching = true;
        tool->onTouchBegin(-far, far);
        tool->onTouchMove(nan, far);
        tool->onTouchEnd(nan, nan, true);
        tool->touching = false;
        widget->selectTool(nullptr);
    }
    // Compared once after all the tools, so a failure here does not tell which tool caused it.
    EXPECT_EQ(levelCells(), before);
}

TEST_F(ToolBadInputTest, ADrillWithoutDataIsReplacedByPaintAndLeftAloneByTheEditors) {
    loadWithBareDrill();
    const std::string before = levelCells();
    match3::ToolDrillCount count;
    match3::ToolDrillPriority priority;
    widget->selectTool(&count);
    run(Click(1, 2, {Alt}));
    run(Click(1, 3));
    // 10 is the count's starting value, so the Alt-click, which picks the count of a drill, took
    // nothing from one without data.
    EXPECT_EQ(match3::ToolDrillCount::Count, 10);
    widget->selectTool(&priority);
    run(Click(1, 2));
    run(Click(1, 3, {Shift}));
    run(Hover(1, 2) +
        "10 key down 90\n11 key up 90\n12 key down 88\n13 key up 88\n14 key down 53\n"
        "15 key up 53\n");
    widget->selectTool(nullptr);
    EXPECT_EQ(levelCells(), before);
    // Keys and clicks that found nothing to edit must still leave no autocommit lock behind.
    EXPECT_EQ(context->autocommitLocks(), 0);

    // It counts as priority 0, so a red drill painted elsewhere comes first; painting over it
    // replaces it.
    match3::ToolDrillColor red(Color::Red);
    widget->selectTool(&red);
    run(Click(0, 0));
    run(Click(1, 2));
    widget->selectTool(nullptr);
    const std::string after = levelCells();
    // The pair after the side is count and priority: the new drill gets 10/1, and the repainted
    // one, now carrying data, gets 10/2.
    EXPECT_NE(after.find("0,0: drill red right 10/1"), std::string::npos) << after;
    EXPECT_NE(after.find("1,2: drill red right 10/2"), std::string::npos) << after;
    EXPECT_EQ(after.find("nodata"), std::string::npos) << after;
}

TEST_F(ToolBadInputTest, PiecesAtTheFieldsEdgeAreNotPlacedOffIt) {
    load("covers-bush.match3");
    const std::string before = levelCells();
    match3::ToolGenericCover bush(match3::CoverTypeBush::Get(1), true);
    match3::ToolDrillSide top(Side::Top);
    widget->selectTool(&bush);
    // Centred on the corners and edges of the block, each footprint reaches off the field.
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {0, 0}, {200, 0}, {0, 150}, {200, 100}, {-10, 60}, {120, 160}})
        run(ClickAt(x, y));
    EXPECT_EQ(levelCells(), before);
    // With Shift held the tool erases instead of placing, and that must change nothing at the
    // corner either.
    run(ClickAt(0, 0, {Shift}));
    EXPECT_EQ(levelCells(), before);
    // A drill on the top row faces a missing cell: it is placed, reaching off the field, as the
    // level model allows; nothing breaks.
    widget->selectTool(&top);
    run(Click(0, 0));
    widget->selectTool(nullptr);
    EXPECT_NE(levelCells().find("0,0: drill red top 10/1"), std::string::npos) << levelCells();
}

}  // namespace
