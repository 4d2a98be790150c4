// The single-cell cover tools and the bush: their strokes over the fixture levels against
// tests/data/editor-tools/covers.txt (tests/tools/editor_tools/covers.py, from the rules alone).
#include <gtest/gtest.h>

#include "ToolRig.h"
#include "match3/editor/canvas/tool/ToolCover.h"
#include "match3/editor/canvas/tool/ToolGenericCover.h"
#include "match3/editor/canvas/tool/ToolGum.h"
#include "match3/editor/canvas/tool/ToolHoney.h"
#include "match3/editor/canvas/tool/ToolHoneybee.h"
#include "match3/editor/canvas/tool/ToolReciever.h"
#include "match3/level/CoverRegistry.h"

using tool_testing::Click;
using tool_testing::ClickAt;
using tool_testing::One;
using tool_testing::Shift;
using tool_testing::Stroke;
using tool_testing::ToolCase;
using tool_testing::ToolList;

namespace {

// Replays strokes of the cover tools over two fixture levels and compares the cells after them
// with golden text. The cases for covers of one cell share a fixture, while the bush has its own
// and uses two tools in turn. As a case goes on, its steps work on the cells left by the earlier
// ones, so a Shift step often removes what a paint step has just put down.
class ToolCoverTest : public tool_testing::ToolTest {};

// The bush tools of levels 2 and 4, both clearing chips.
ToolList Bushes() {
    // The order is fixed by the table, whose steps name a tool by its index: 0 is the bush of
    // level 2 and 1 that of level 4. The bush case presses with tool 0 at (60, 40) and then clicks
    // cell (0, 1) with tool 1, which recolours the bush already there.
    ToolList tools;
    tools.push_back(
        std::make_unique<match3::ToolGenericCover>(match3::CoverTypeBush::Get(2), true));
    tools.push_back(
        std::make_unique<match3::ToolGenericCover>(match3::CoverTypeBush::Get(4), true));
    return tools;
}

// Where a stroke begins can decide what it does, so the bees case drags from a bee, from honey and
// from a bare cell in turn. Most steps give cells by row and column; the bush steps also give
// canvas points, at 50 units to a cell. Its raw script goes from x 210 to x 260 at y 140, which is
// row 2, from column 4 to column 5.
TEST_F(ToolCoverTest, StrokesLeaveTheGoldenCells) {
    using match3::CoverRegistry;
    const char* plain = "covers-plain.match3";
    const std::vector<ToolCase> table = {
        {"eraser",
         plain,
         -1,
         One([] { return std::make_unique<match3::ToolCover>(nullptr, true); }),
         {{"red", 0, Click(0, 0)},
          {"stone", 0, Click(0, 1)},
          {"shift-honey", 0, Click(0, 2, {Shift})}}},
        {"stone3",
         plain,
         -1,
         One([] { return std::make_unique<match3::ToolCover>(&CoverRegistry::Stone(3), true); }),
         {{"shift-other", 0, Click(0, 1, {Shift})},
          {"paint", 0, Click(0, 0)},
          {"over-stone", 0, Click(0, 1)},
          {"shift", 0, Click(0, 0, {Shift})}}},
        {"honey3",
         plain,
         -1,
         One([] { return std::make_unique<match3::ToolHoney>(3, true); }),
         {{"over-bee", 0, Click(0, 2)},
          {"shift-bee", 0, Click(0, 2, {Shift})},
          {"paint", 0, Click(0, 0)},
          {"shift", 0, Click(0, 0, {Shift})}}},
        {"bees",
         plain,
         -1,
         One([] { return std::make_unique<match3::ToolHoneybee>(); }),
         {{"from-bee", 0, Stroke({{0, 2}, {0, 3}})},
          {"from-honey", 0, Stroke({{0, 3}, {0, 2}})},
          {"from-bare", 0, Stroke({{0, 0}, {0, 3}})}}},
        {"gum-tile",
         plain,
         -1,
         One([] { return std::make_unique<match3::ToolGum>(match3::ToolGum::TILE); }),
         {{"over-cover", 0, Click(0, 4)}}},
        {"gum-cover",
         plain,
         -1,
         One([] { return std::make_unique<match3::ToolGum>(match3::ToolGum::COVER); }),
         {{"paint", 0, Click(0, 0)}, {"shift", 0, Click(0, 0, {Shift})}}},
        {"gum-erase",
         plain,
         -1,
         One([] { return std::make_unique<match3::ToolGum>(match3::ToolGum::ERASE); }),
         {{"over-both", 0, Click(0, 4)}}},
        {"jam",
         plain,
         -1,
         One([] {
             // Jam and energy cube are kinds of one tool, so over-cube checks that painting one
             // deals with the other already in the cell.
             return std::make_unique<match3::ToolReciever>(match3::ToolReciever::JAM, true);
         }),
         {{"paint", 0, Click(0, 0)},
          {"over-cube", 0, Click(0, 5)},
          {"shift", 0, Click(0, 5, {Shift})}}},
        {"cube-reciever",
         plain,
         -1,
         One([] {
             // This case has nothing but a Shift-click on a cell without a receiver, the path on
             // which there is nothing to remove.
             return std::make_unique<match3::ToolReciever>(match3::ToolReciever::ENERGYCUBE, true);
         }),
         {{"shift-red", 0, Click(0, 0, {Shift})}}},
        {"bush",
         "covers-bush.match3",
         -1,
         Bushes,
         {{"press", 0, ClickAt(60, 40)},
          {"missing", 0, ClickAt(160, 90)},
          {"next-to", 0, "0 down 210 140\n1 move 260 140\n2 up 260 140\n"},
          {"recolour", 1, Click(0, 1)},
          {"shift", 1, Click(1, 2, {Shift})}}},
    };
    runTable(table, "covers");
}

}  // namespace
