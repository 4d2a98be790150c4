// The live icons of the chip and drill tools: the container tag indicators, the drill icons by
// colour and side and the count icon follow their state while their tool lives, and keep their
// last text or picture once it is gone, also past the widget.
#include <gtest/gtest.h>

#include "ToolRig.h"
#include "match3/editor/canvas/tool/TagIndicator.h"
#include "match3/editor/canvas/tool/ToolChipEgg.h"
#include "match3/editor/canvas/tool/ToolChipSnail.h"
#include "match3/editor/canvas/tool/ToolDrillColor.h"
#include "match3/editor/canvas/tool/ToolDrillCount.h"
#include "match3/editor/canvas/tool/ToolDrillSide.h"
#include "match3/editor/canvas/tool/ToolEggTag.h"
#include "match3/editor/canvas/tool/ToolIconDrill.h"
#include "match3/editor/canvas/tool/ToolIconDrillCount.h"
#include "match3/editor/canvas/tool/ToolSnailTag.h"

using match3::Color;
using match3::Side;
using tool_testing::Click;
using tool_testing::Key;

namespace {

// Checks that icons made by the chip and drill tools track state shared by the whole tool class
// rather than by one tool object. Each test makes tools and their icons, changes the state through
// a selection, typed keys or a direct static call, and reads the icon back. It then destroys a
// tool or a whole widget and changes the state again, to show that the icon stays frozen. The
// expected starting values hold because the base fixture resets the class-wide state before each
// test.
class ToolIconTest : public tool_testing::ToolTest {};

TEST_F(ToolIconTest, TagIndicatorsFollowTheirKindsTagUntilTheirToolGoes) {
    auto eggTool = std::make_unique<match3::ToolEggTag>();
    match3::ToolSnailTag snailTool;
    auto egg = match3::ToolChipEgg::CreateEggTagIndicator(widget->resources, *eggTool);
    auto snail = match3::ToolChipSnail::CreateSnailTagIndicator(widget->resources, snailTool);
    EXPECT_EQ(egg->text(), "1");
    // No tool is selected here: the static call alone must reach the indicator.
    match3::ToolChipEgg::UpdateLut(1, std::string("7"));
    EXPECT_EQ(egg->text(), "7");
    EXPECT_EQ(snail->text(), "1");
    widget->selectTool(&snailTool);
    // Key 52 is the digit 4. It goes to the selected snail tool, so the egg indicator must stay at
    // "7".
    run(Key(52));
    EXPECT_EQ(snail->text(), "4");
    EXPECT_EQ(match3::ToolChipSnail::LutType(), 0);
    EXPECT_EQ(egg->text(), "7");
    // The snail tool is a local and dies before the fixture's widget, so it is deselected while it
    // still exists.
    widget->selectTool(nullptr);

    eggTool.reset();
    match3::ToolChipEgg::UpdateLut(0, std::string("9"));
    // The class-wide tag has moved on to "9", but the indicator whose tool is gone keeps "7".
    EXPECT_EQ(egg->text(), "7");
    EXPECT_EQ(*match3::ToolChipEgg::LutTag(), "9");
    // A disposed indicator has left the set: a later change does not reach it.
    snail->dispose();
    match3::ToolChipSnail::UpdateLut(0, std::string("2"));
    EXPECT_EQ(snail->text(), "");
}

TEST_F(ToolIconTest, DrillIconsShowTheirColourAndSideAndTheLastChosenOther) {
    auto blue = std::make_unique<match3::ToolDrillColor>(Color::Blue);
    match3::ToolDrillColor green(Color::Green);
    match3::ToolDrillSide left(Side::Left);
    match3::ToolDrillSide top(Side::Top);
    auto blueIcon = blue->getIcon(widget->resources);
    auto greenIcon = green.getIcon(widget->resources);
    auto leftIcon = left.getIcon(widget->resources);
    // Each icon fixes one half and takes the other from the last choice, which starts as red and
    // right.
    EXPECT_EQ(blueIcon->shown(), "blue right");
    EXPECT_EQ(greenIcon->shown(), "green right");
    EXPECT_EQ(leftIcon->shown(), "red left");
    widget->selectTool(blue.get());
    // Choosing blue changes only the side icon's colour; its own side stays left.
    EXPECT_EQ(leftIcon->shown(), "blue left");
    widget->selectTool(&left);
    EXPECT_EQ(blueIcon->shown(), "blue left");
    EXPECT_EQ(greenIcon->shown(), "green left");
    widget->selectTool(nullptr);

    // With its tool gone, the blue icon misses the switch to top that the green icon still
    // follows.
    blue.reset();
    widget->selectTool(&top);
    widget->selectTool(nullptr);
    EXPECT_EQ(blueIcon->shown(), "blue left");
    EXPECT_EQ(greenIcon->shown(), "green top");
    EXPECT_EQ(leftIcon->shown(), "blue left");
    // Colorless and the diagonal RightTop are refused on construction.
    EXPECT_THROW(match3::ToolDrillColor tool(Color::Colorless), kestrel::Error);
    EXPECT_THROW(match3::ToolDrillSide tool(Side::RightTop), kestrel::Error);
}

TEST_F(ToolIconTest, TheCountIconShowsTheTypedCount) {
    auto count = std::make_unique<match3::ToolDrillCount>();
    auto icon = count->getIcon(widget->resources);
    EXPECT_EQ(icon->text(), "10");
    widget->selectTool(count.get());
    // Keys 49 and 50 type 1 and then 2. The digits replace the initial 10 instead of extending it,
    // giving 12.
    run(Key(49) + "2 key down 50\n3 key up 50\n");
    EXPECT_EQ(icon->text(), "12");
    widget->selectTool(nullptr);
    count.reset();
    // Key 88 raises the static count by one, from 12 to 13, with no tool left alive.
    match3::ToolDrillCount::OnKeyDown(88);
    EXPECT_EQ(match3::ToolDrillCount::Count, 13);
    EXPECT_EQ(icon->text(), "12");
}

// The scripts may hold an icon longer than the widget whose tools made it.
TEST_F(ToolIconTest, AnIconKeptPastItsWidgetKeepsItsLastText) {
    // Declared outside the block so that the references outlive the tools and the second widget.
    kestrel::DisplayRef<match3::ToolIconDrillCount> countIcon;
    kestrel::DisplayRef<match3::ToolIconDrill> drillIcon;
    kestrel::DisplayRef<match3::EggTagIndicator> tagIcon;
    {
        auto other = kestrel::DisplayObject::Make<match3::CanvasWidget>(*context, nullptr);
        match3::ToolDrillCount count;
        match3::ToolDrillColor purple(Color::Purple);
        match3::ToolEggTag tag;
        countIcon = count.getIcon(other->resources);
        drillIcon = purple.getIcon(other->resources);
        tagIcon = match3::ToolChipEgg::CreateEggTagIndicator(other->resources, tag);
        match3::ToolChipEgg::UpdateLut(0, std::string("3"));
        // The count goes from 10 to 11, the last value its icon sees.
        match3::ToolDrillCount::OnKeyDown(88);
        other->dispose();
    }
    // The count, tag and side all change again after the tools are gone, so an icon still
    // listening would show 12, "8" or bottom.
    match3::ToolDrillCount::OnKeyDown(88);
    match3::ToolChipEgg::UpdateLut(0, std::string("8"));
    match3::ToolDrillSide bottom(Side::Bottom);
    widget->selectTool(&bottom);
    widget->selectTool(nullptr);
    EXPECT_EQ(countIcon->text(), "11");
    EXPECT_EQ(drillIcon->shown(), "purple right");
    EXPECT_EQ(tagIcon->text(), "3");
    countIcon->dispose();
    drillIcon->dispose();
    tagIcon->dispose();
}

}  // namespace
