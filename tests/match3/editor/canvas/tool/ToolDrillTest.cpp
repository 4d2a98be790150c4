// The drill tools: their strokes and keys over the fixture levels against
// tests/data/editor-tools/drills.txt (tests/tools/editor_tools/drills.py, from the rules
// alone), then the count keys' timing and range and the drill priorities' display.
#include <gtest/gtest.h>

#include "ToolRig.h"
#include "match3/editor/canvas/tool/ToolDrillColor.h"
#include "match3/editor/canvas/tool/ToolDrillCount.h"
#include "match3/editor/canvas/tool/ToolDrillPriority.h"
#include "match3/editor/canvas/tool/ToolDrillSide.h"

using match3::Color;
using match3::ToolDrillCount;
using tool_testing::Alt;
using tool_testing::Click;
using tool_testing::ClickAt;
using tool_testing::Hover;
using tool_testing::Key;
using tool_testing::One;
using tool_testing::Shift;
using tool_testing::Stroke;
using tool_testing::ToolCase;
using tool_testing::ToolList;

namespace {

// Checks the drill tools in two ways: by golden text for the cells their strokes and keys leave,
// and by direct checks of state that the cells do not show, such as the typed count, the field's
// display flag and the number of saved states. The count is static and shared by the tools, so it
// outlives any one of them and has to be reset where a test needs a known start. Time comes from
// the rig's clock, which a test sets itself, so the window for typing numbers is exact to the
// millisecond.
class ToolDrillTest : public tool_testing::ToolTest {};

// The side tool is given no colour of its own, so the blue tool comes first, at index 0. The table
// selects it with an empty script and then paints with the left tool at index 1.
ToolList BlueThenLeft() {
    ToolList tools;
    tools.push_back(std::make_unique<match3::ToolDrillColor>(Color::Blue));
    tools.push_back(std::make_unique<match3::ToolDrillSide>(match3::Side::Left));
    return tools;
}

// A priority key acts on the drill under the pointer, hence the hover before it. The script ends
// with event 2, so anything appended to it has to number on from 3.
std::string HoverKey(int32_t row, int32_t column, int32_t key) {
    return Hover(row, column) + "1 key down " + std::to_string(key) + "\n2 key up " +
           std::to_string(key) + "\n";
}

// Steps lean on the ones before: in the count case the Alt-click picks a count that a later click
// applies, and in the typed case the keys 1 and 2 set the count with which the last step paints.
TEST_F(ToolDrillTest, StrokesAndKeysLeaveTheGoldenCells) {
    const char* plain = "drills-plain.match3";
    const auto red = One([] { return std::make_unique<match3::ToolDrillColor>(Color::Red); });
    const std::vector<ToolCase> table = {
        {"red",
         plain,
         -1,
         red,
         {{"same", 0, Click(0, 0)},
          {"count5", 0, Click(1, 0)},
          {"faced-part", 0, Click(1, 3)},
          {"faced-other", 0, Click(2, 2)},
          {"no-cell", 0, Click(0, -1)},
          {"shift", 0, Click(1, 4, {Shift})}}},
        {"blue-left", plain, -1, BlueThenLeft, {{"select-blue", 0, ""}, {"left", 1, Click(2, 2)}}},
        {"count",
         plain,
         -1,
         One([] { return std::make_unique<ToolDrillCount>(); }),
         {{"alt-pick", 0, Click(1, 0, {Alt})},
          {"drag-after-alt", 0, Stroke({{2, 0}, {0, 0}, {0, 1}})},
          {"apply", 0, Click(0, 3)},
          {"drag-after-apply", 0, Stroke({{2, 0}, {0, 0}})}}},
        {"typed",
         plain,
         -1,
         red,
         {{"key1", 0, Key(49)}, {"key2", 0, Key(50)}, {"paint", 0, Click(2, 2)}}},
        {"priority",
         "drills-priority.match3",
         -1,
         One([] { return std::make_unique<match3::ToolDrillPriority>(); }),
         {{"click-first", 0, Click(0, 0)},
          {"shift-last", 0, Click(0, 0, {Shift})},
          {"key9", 0, HoverKey(1, 0, 57)},
          {"x-last", 0, HoverKey(1, 0, 88)},
          {"z-first", 0, HoverKey(0, 0, 90)},
          {"x-first", 0, HoverKey(0, 0, 88)}}},
    };
    runTable(table, "drills");
}

// Keys typed with the clock at the given milliseconds after the first; the count after.
struct Typing {
    // Each pair is the time in milliseconds from the start of the row and the key code.
    std::vector<std::pair<int64_t, int32_t>> keys;
    int32_t count;
};

TEST_F(ToolDrillTest, TheCountKeysBuildNumbersWithinTheirWindow) {
    // Digits join while the window lasts: 1 and then 2 after 1999 ms give 1 * 10 + 2 = 12, but
    // after 2000 ms the 2 starts anew. The count stays within 1 and 2147483647, so a typed 0
    // becomes 1 and a 5 after it gives 15. Another key, such as 16 (Shift), ends the number. Z and
    // X step down and up from the starting 10, to 9 and 11, and stop at the limits.
    const std::vector<Typing> table = {
        {{{0, 49}, {1999, 50}}, 12},
        {{{0, 49}, {2000, 50}}, 2},
        {{{0, 48}}, 1},
        {{{0, 48}, {10, 53}}, 15},
        {{{0, 49}, {10, 16}, {20, 50}}, 2},
        {{{0, 90}}, 9},
        {{{0, 88}}, 11},
        {{{0, 49}, {10, 90}}, 1},
        // Ten nines and more saturate; X stays there, Z comes down from it.
        {{{0, 57},
          {1, 57},
          {2, 57},
          {3, 57},
          {4, 57},
          {5, 57},
          {6, 57},
          {7, 57},
          {8, 57},
          {9, 57},
          {10, 57}},
         2147483647},
        {{{0, 50},
          {1, 49},
          {2, 52},
          {3, 55},
          {4, 52},
          {5, 56},
          {6, 51},
          {7, 54},
          {8, 52},
          {9, 55},
          {10, 88},
          {11, 88}},
         2147483647},
        {{{0, 57},
          {1, 57},
          {2, 57},
          {3, 57},
          {4, 57},
          {5, 57},
          {6, 57},
          {7, 57},
          {8, 57},
          {9, 57},
          {10, 90}},
         2147483646},
    };
    match3::ToolDrillColor tool(Color::Red);
    widget->selectTool(&tool);
    for (size_t i = 0; i < table.size(); ++i) {
        // The count is static, so without this a row would start from the result of the row before
        // it.
        ToolDrillCount::ResetForTesting();
        const int64_t start = clock.now;
        for (const auto& [at, key] : table[i].keys) {
            // Set from the row's start and not added up, since the table's times are offsets from
            // the first key.
            clock.now = start + at;
            run(Key(key));
        }
        EXPECT_EQ(ToolDrillCount::Count, table[i].count) << i;
        // Ten seconds is well past the two-second window, so the next row's first digit cannot
        // join this row's number.
        clock.now += 10000;
    }
    widget->selectTool(nullptr);
}

// The flag belongs to the field, not the tool, so deselecting has to turn it off again or the
// priorities would stay on show under the next tool.
TEST_F(ToolDrillTest, ThePriorityToolShowsPrioritiesWhileSelected) {
    load("drills-priority.match3");
    match3::ToolDrillPriority tool;
    widget->selectTool(&tool);
    EXPECT_TRUE(field().showDrillPriority());
    widget->selectTool(nullptr);
    EXPECT_FALSE(field().showDrillPriority());
}

TEST_F(ToolDrillTest, APriorityKeyHoldsTheContextsLockForItsEdits) {
    load("drills-priority.match3");
    match3::ToolDrillPriority tool;
    widget->selectTool(&tool);
    // Read after the load and the selection, so the difference counts just the states saved by the
    // keys.
    const int before = savedStates();
    // Two keys, two steps; undo takes back only the second.
    run(HoverKey(1, 0, 57) + "3 key down 51\n4 key up 51\n");
    EXPECT_EQ(savedStates(), before + 2);
    EXPECT_EQ(context->autocommitLocks(), 0);
    // Z alone is also a key of this tool, which makes a drill first. With Ctrl (17) held it has to
    // undo instead, although the tool is still selected.
    run("0 key down 17\n1 key down 90\n2 key up 90\n3 key up 17\n");
    const std::string shown = cells();
    // Priority 9 is what the first key set, so the undo took back the second key's change and left
    // the first in place.
    EXPECT_NE(shown.find("1,0: drill red right 1/9"), std::string::npos) << shown;
    widget->selectTool(nullptr);
}

}  // namespace
