// The drawn line cover tools under touch scripts: the golden table of their strokes, and
// crafted levels (half snakes, baskets without cats, pieces at the field's edge) on which
// strokes must not crash and, where the tool finds nothing, change nothing.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ToolStrokeRig.h"
#include "app/Device.h"
#include "match3/editor/canvas/tool/ToolCoverCatsBusket.h"
#include "match3/editor/canvas/tool/ToolCoverDog.h"
#include "match3/editor/canvas/tool/ToolCoverMagnet.h"
#include "match3/editor/canvas/tool/ToolCoverNest.h"
#include "match3/editor/canvas/tool/ToolCoverSnake.h"
#include "match3/editor/canvas/tool/ToolCoverSnakeStripes.h"
#include "match3/editor/canvas/tool/ToolTrack.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Direction.h"
#include "match3/level/cover/CoverDataCatsBusket.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeCatsBusket.h"
#include "match3/level/cover/CoverTypeNest.h"
#include "match3/level/cover/CoverTypeSnake.h"

namespace {

using match3::Color;
using match3::Tool;

// Turns a tool name from a golden table or crafted case into a new tool, owned by the caller. An
// unknown name gives null: runTable fails with the name, but runCrafted passes the result on
// unchecked, so names in crafted cases must match one of these exactly.
std::unique_ptr<Tool> MakeLineTool(const std::string& name) {
    if (name == "snake")
        return std::make_unique<match3::ToolCoverSnake>();
    if (name == "stripes")
        return std::make_unique<match3::ToolCoverSnakeStripes>();
    if (name == "dog")
        return std::make_unique<match3::ToolCoverDog>();
    if (name == "track")
        return std::make_unique<match3::ToolTrack>();
    // Both nest names make the same class and differ only in the direction given to it, just as
    // the basket and the red cat below differ only in whether a colour is passed.
    if (name == "nest-horizontal")
        return std::make_unique<match3::ToolCoverNest>(match3::Direction::Horizontal);
    if (name == "nest-vertical")
        return std::make_unique<match3::ToolCoverNest>(match3::Direction::Vertical);
    if (name == "magnet")
        return std::make_unique<match3::ToolCoverMagnet>();
    if (name == "basket")
        return std::make_unique<match3::ToolCoverCatsBusket>();
    if (name == "cat-red")
        return std::make_unique<match3::ToolCoverCatsBusket>(&Color::Red);
    return nullptr;
}

class ToolLineTest : public tool_testing::ToolStrokeTest {
protected:
    // The reset is a static call, so it acts on the tool class and not on a tool the fixture owns.
    // It runs before the base destructor, which is what deselects and frees the current tool.
    ~ToolLineTest() override { match3::ToolCoverCatsBusket::ResetForTesting(); }
};

// The maker is called for each case and tool line of the table, and each stroke is checked for its
// undo steps and for the whole dump of cells.
TEST_F(ToolLineTest, StrokesLeaveTheCellsOfTheGoldenTable) {
    runTable("lines.txt", MakeLineTool);
}

}  // namespace

namespace {

using match3::CoverTypeSnake;
using match3::Direction;

// Makes the inherited craft public. The crafting functions in the cases are plain function
// pointers that get a base reference, so they are outside the class and could not call a protected
// member.
class ToolLineCraftedTest : public tool_testing::ToolStrokeTest {
public:
    using ToolStrokeTest::craft;
    ~ToolLineCraftedTest() override { match3::ToolCoverCatsBusket::ResetForTesting(); }
};

// The cast is valid only because runCrafted passes the running test itself, and the test below is
// built on this fixture. Using it from a test on another fixture would break that.
ToolLineCraftedTest& Crafted(tool_testing::ToolStrokeTest& t) {
    return static_cast<ToolLineCraftedTest&>(t);
}

// A cell is 50 canvas points wide, so this lies at column 2e10, well past the 2147483647 that an
// int32_t can hold.
constexpr double LineFar = 1e12;

TEST_F(ToolLineCraftedTest, StrokesOnCraftedLevelsDoNotCrashAndChangeNothingWhereNothingIsFound) {
    // Each row gives the case name, tool, crafting function, points, held keys and whether the
    // level must stay unchanged. Points are x then y, so (75, 125) is row 2, column 1. Key 16 is
    // Shift and 17 is Ctrl.
    const std::vector<tool_testing::CraftedCase> cases{
        {"a click where there is no snake", "snake", nullptr, {{125, 125}}, {}, true},
        {"a stripe where there is no snake", "stripes", nullptr, {{125, 125}}, {}, true},
        {"erasing where there is no dog", "dog", nullptr, {{125, 125}, {225, 125}}, {16}, true},
        {"erasing where there is no track", "track", nullptr, {{125, 125}, {225, 125}}, {16}, true},
        {"erasing where there is no magnet", "magnet", nullptr, {{125, 125}}, {16}, true},
        {"erasing where there is no basket", "basket", nullptr, {{125, 125}}, {16}, true},
        {"a cat where there is no basket", "cat-red", nullptr, {{125, 125}}, {}, true},
        {"Ctrl where there is no nest", "nest-vertical", nullptr, {{125, 125}}, {17}, true},
        {"a vertical nest's lookup does not take a horizontal one above",
         "nest-vertical",
         [](tool_testing::ToolStrokeTest& t) {
             // The nest is at row 1, column 2, just above the clicked row 2, column 2.
             Crafted(t).craft(1, 2, match3::CoverTypeNest::Get(Direction::Horizontal, 3));
         },
         {{125, 125}},
         {17},
         true},
        {"taking a cat from a basket without cat data",
         "cat-red",
         [](tool_testing::ToolStrokeTest& t) {
             // No data is passed, so the cover's data is null. The click at (115, 115) still falls
             // in this cell, as 115 / 50 is 2 with a remainder.
             Crafted(t).craft(2, 2, match3::CoverRegistry::CatsBusket());
         },
         {{115, 115}},
         {16},
         true},
        {"a basket with two cats of data",
         "cat-red",
         [](tool_testing::ToolStrokeTest& t) {
             // Both entries are blue while the tool is red, and the click at (135, 135) is right
             // of and below the cell's middle at 125. This case must change the level.
             Crafted(t).craft(
                 2, 2, match3::CoverRegistry::CatsBusket(),
                 match3::CoverDataCatsBusket::Make({&match3::Color::Blue, &match3::Color::Blue}));
         },
         {{135, 135}},
         {},
         false},
        {"flipping a lone body",
         "snake",
         [](tool_testing::ToolStrokeTest& t) {
             // One body with neither tail nor head next to it, so a walk along the snake finds no
             // end piece on either side.
             Crafted(t).craft(2, 2,
                              CoverTypeSnake::Get(CoverTypeSnake::TYPE_BODY, false, false,
                                                  Direction::Horizontal));
         },
         {{125, 125}},
         {},
         false},
        {"flipping a snake without a head",
         "snake",
         [](tool_testing::ToolStrokeTest& t) {
             // Lays a tail in column 1 and bodies in columns 2 and 3, with no head. The click at x
             // = 75 lands on the tail.
             for (int32_t c = 1; c <= 3; ++c)
                 Crafted(t).craft(2, c,
                                  CoverTypeSnake::Get(c == 1 ? CoverTypeSnake::TYPE_TAIL
                                                             : CoverTypeSnake::TYPE_BODY,
                                                      false, false, Direction::Horizontal));
         },
         {{75, 125}},
         {},
         false},
        // Lines reaching far off the field are laid only within the edit range, at once; their
        // ends there are dropped with the cells missing, so the check takes the rest again.
        {"a snake to far off the field", "snake", nullptr, {{75, 125}, {LineFar, 125}}, {}, true},
        {"a dog line from far off the field",
         "dog",
         nullptr,
         {{-LineFar, 125}, {75, 125}},
         {},
         true},
        {"a snake far off the field",
         "snake",
         nullptr,
         {{LineFar, LineFar}, {-LineFar, LineFar}},
         {},
         true},
        {"a track far off the field",
         "track",
         nullptr,
         {{LineFar, LineFar}, {-LineFar, -LineFar}},
         {},
         true},
        {"a nest far off the field", "nest-horizontal", nullptr, {{-LineFar, LineFar}}, {}, true},
        {"a magnet far off the field", "magnet", nullptr, {{LineFar, -LineFar}}, {}, true},
        {"a basket far off the field", "basket", nullptr, {{LineFar, LineFar}}, {}, true},
        {"a nest at the field's edge", "nest-horizontal", nullptr, {{400, 125}}, {}, false},
    };
    // The fixture is loaded afresh for every case, so cases do not affect each other. The dump to
    // compare with is taken after crafting, so the crafted piece itself does not count as a
    // change.
    runCrafted(cases, "lines-plain.match3", MakeLineTool);
}

}  // namespace

namespace {

// An interrupted snake or dog stroke draws nothing; a track keeps the cells it crossed.
TEST_F(ToolLineCraftedTest, InterruptedStrokesDrawNothingButTracksKeepTheirCells) {
    for (const char* name : {"snake", "dog"}) {
        SCOPED_TRACE(name);
        // Loading again for each tool keeps one stroke from deciding the next one's result.
        load("lines-plain.match3");
        use(MakeLineTool(name));
        const std::string before = dump();
        // The points run along row 1 through columns 1, 2 and 4, long enough for a line to be laid
        // if the release were not marked as interrupted.
        touchDirect({{75, 75}, {125, 75}, {225, 75}}, true);
        EXPECT_EQ(dump(), before);
    }
    load("lines-plain.match3");
    use(MakeLineTool("track"));
    const std::string before = dump();
    // The stroke starts in column 1, since 55 / 50 is 1, and ends in column 2, so it crosses one
    // cell border before it is cut off.
    touchDirect({{55, 75}, {125, 75}}, true);
    EXPECT_NE(dump(), before);
    // Looked up without creating the cell, hence the null check before its covers are read.
    // Finding the track here shows that the difference in the dump is the track itself.
    const match3::Cell* crossed = level().field.cells.findCell(1, 2);
    ASSERT_NE(crossed, nullptr);
    EXPECT_NE(crossed->covers.find(match3::CoverLayer::Track), nullptr);
}

}  // namespace
