// The multi-cell piece tools under touch scripts: the golden table of their strokes, and
// crafted levels (pieces at the field's edge, overlapping pieces, ice creams without data)
// on which strokes must not crash and, where the tool finds nothing, change nothing.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PrimitivesRig.h"
#include "ToolStrokeRig.h"
#include "app/Device.h"
#include "match3/editor/canvas/tool/ToolCoverBlooplet.h"
#include "match3/editor/canvas/tool/ToolCoverBookshelf.h"
#include "match3/editor/canvas/tool/ToolCoverBoomberry.h"
#include "match3/editor/canvas/tool/ToolCoverCage.h"
#include "match3/editor/canvas/tool/ToolCoverDucks.h"
#include "match3/editor/canvas/tool/ToolCoverIceCream.h"
#include "match3/editor/canvas/tool/ToolCoverIceCreamPiece.h"
#include "match3/editor/canvas/tool/ToolCoverJewel.h"
#include "match3/editor/canvas/tool/ToolCoverJewelSmall.h"
#include "match3/level/Color.h"
#include "match3/level/Wave.h"
#include "match3/level/cover/CoverDataIceCream.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeBookshelf.h"
#include "match3/level/cover/CoverTypeCage.h"
#include "match3/level/cover/CoverTypeDucks.h"
#include "match3/level/cover/CoverTypeIceCream.h"
#include "match3/level/cover/CoverTypeJewel.h"
#include "match3/level/cover/CoverTypeJewelSmall.h"

namespace {

using match3::Color;
using match3::Tool;

// Makes the tool that a table or case names; the colour at the end of a name is the one given to
// the constructor. Crafted cases must use a name listed here, because runCrafted hands the tool on
// and touches it without a null check, while runTable stops on a null one.
std::unique_ptr<Tool> MakePieceTool(const std::string& name) {
    if (name == "ducks")
        return std::make_unique<match3::ToolCoverDucks>();
    if (name == "boomberry")
        return std::make_unique<match3::ToolCoverBoomberry>();
    if (name == "blooplet")
        return std::make_unique<match3::ToolCoverBlooplet>();
    if (name == "bookshelf")
        return std::make_unique<match3::ToolCoverBookshelf>();
    if (name == "cage")
        return std::make_unique<match3::ToolCoverCage>();
    if (name == "icecream")
        return std::make_unique<match3::ToolCoverIceCream>();
    if (name == "icecream-red")
        return std::make_unique<match3::ToolCoverIceCreamPiece>(Color::Red);
    if (name == "jewel-blue")
        return std::make_unique<match3::ToolCoverJewel>(Color::Blue);
    if (name == "jewelsmall-red")
        return std::make_unique<match3::ToolCoverJewelSmall>(Color::Red);
    return nullptr;
}

class ToolPieceTest : public tool_testing::ToolStrokeTest {};

// The table can switch tools within a case, so a later tool may work on pieces that an earlier one
// placed.
TEST_F(ToolPieceTest, StrokesLeaveTheCellsOfTheGoldenTable) {
    runTable("pieces.txt", MakePieceTool);
}

}  // namespace

namespace {

using match3::CoverTypeBookshelf;
using match3::CoverTypeDucks;

// Opens the protected craft to the lambdas below. They receive the base type and cast to this
// class, which holds because the test that runs them is built on this fixture.
class ToolPieceCraftedTest : public tool_testing::ToolStrokeTest {
public:
    using ToolStrokeTest::craft;
};

// PieceFar off the field, where the 32-bit cells of the pointer end.
constexpr double PieceFar = 1e12;

TEST_F(ToolPieceCraftedTest, StrokesOnCraftedLevelsDoNotCrashAndChangeNothingWhereNothingIsFound) {
    // The point (325, 225) used by several cases is row 4, column 6. Cases that share a name are
    // told apart in a failure by the tool name, which the trace adds.
    const std::vector<tool_testing::CraftedCase> cases{
        {"shift where there is no piece", "ducks", nullptr, {{325, 225}}, {16}, true},
        {"shift where there is no bookshelf", "bookshelf", nullptr, {{325, 225}}, {16}, true},
        {"shift where there is no jewel", "jewel-blue", nullptr, {{325, 225}}, {16}, true},
        {"a ball with no ice cream", "icecream-red", nullptr, {{325, 225}, {375, 225}}, {}, true},
        {"a held digit with no bush", "boomberry", nullptr, {{325, 225}}, {50}, true},
        {"far off the field", "ducks", nullptr, {{PieceFar, -PieceFar}}, {}, true},
        {"far off the field", "cage", nullptr, {{-PieceFar, PieceFar}}, {}, true},
        {"far off the field", "jewel-blue", nullptr, {{PieceFar, PieceFar}}, {}, true},
        {"far off the field", "jewelsmall-red", nullptr, {{-PieceFar, -PieceFar}}, {}, true},
        {"far off the field", "icecream", nullptr, {{PieceFar, 0}}, {}, true},
        {"an ice cream without ball data",
         "icecream",
         [](tool_testing::ToolStrokeTest& t) {
             // Puts the cover with null data at row 1, column 1, the cell under the click at (75,
             // 75). The tool has to cope with the missing data and leave the cover as it is.
             static_cast<ToolPieceCraftedTest&>(t).craft(1, 1, match3::CoverTypeIceCream::Get());
         },
         {{75, 75}},
         {},
         true},
        {"an ice cream without ball data",
         "icecream-red",
         [](tool_testing::ToolStrokeTest& t) {
             // The same cover without data, now under a drag from row 1, column 1 to row 2, column
             // 2, so the ball tool meets it on a move as well as on the press.
             static_cast<ToolPieceCraftedTest&>(t).craft(1, 1, match3::CoverTypeIceCream::Get());
         },
         {{75, 75}, {125, 125}},
         {},
         true},
        {"overlapping ducks",
         "ducks",
         [](tool_testing::ToolStrokeTest& t) {
             // The two anchors lie diagonally, at (1, 1) and (2, 2), and the click at (125, 125)
             // falls in the second one's cell, where the first piece reaches too.
             auto& self = static_cast<ToolPieceCraftedTest&>(t);
             self.craft(1, 1, CoverTypeDucks::Get(2));
             self.craft(2, 2, CoverTypeDucks::Get(2));
         },
         {{125, 125}},
         {},
         false},
        {"overlapping bookshelves",
         "bookshelf",
         [](tool_testing::ToolStrokeTest& t) {
             // Three anchors lie around one corner. The point (100, 100) is exactly where rows 1
             // and 2 meet columns 1 and 2, so one placement has several found pieces to deal with.
             auto& self = static_cast<ToolPieceCraftedTest&>(t);
             self.craft(1, 1, CoverTypeBookshelf::Get(1, false));
             self.craft(1, 2, CoverTypeBookshelf::Get(1, false));
             self.craft(2, 1, CoverTypeBookshelf::Get(1, false));
         },
         {{100, 100}},
         {},
         false},
        // Beyond the edit range the found bookshelf cannot be erased: the placement stops.
        {"a bookshelf beyond the edit range",
         "bookshelf",
         [](tool_testing::ToolStrokeTest& t) {
             // Crafting writes to the cell set directly, so it can place a piece where the tool
             // may not edit. The cell starts at 16384 * 50 = 819200 and the click is at 819250,
             // its far corner. The crafted piece is in the dump taken before the stroke, so it
             // must still be there afterwards.
             static_cast<ToolPieceCraftedTest&>(t).craft(16384, 16384,
                                                         CoverTypeBookshelf::Get(1, false));
         },
         {{16384 * 50 + 50, 16384 * 50 + 50}},
         {},
         true},
        {"a piece at the field's edge", "ducks", nullptr, {{400, 300}}, {}, false},
        {"a jewel at the field's corner", "jewel-blue", nullptr, {{25, 25}}, {}, false},
    };
    // Each case gets its own fresh load, then crafting, tool selection, dump, keys and touch, in
    // that order. Held keys are released before the comparison, so they do not leak into the next
    // case.
    runCrafted(cases, "pieces-ducks.match3", MakePieceTool);
}

}  // namespace

namespace {

// A touch handed to a tool selected on the primitives rig's field.
void TouchOnRig(testing_support::PrimitivesRig& rig, match3::Tool& tool,
                const std::vector<std::pair<double, double>>& points) {
    // Set before the tool is selected, so that its edits go through the rig's primitives and reach
    // the recorder. The primitives belong to the rig, which must outlive the touch.
    rig.field->cellPrimitives = &rig.cells;
    tool.select(*rig.field);
    tool.touching = true;
    // The press and release read the first and last points, so the list must not be empty.
    tool.onTouchBegin(points.front().first, points.front().second);
    // The loop starts at the first point again, so the press is followed by a move on the same
    // spot. Even a single point gives a press, a move and a release.
    for (const auto& [x, y] : points)
        tool.onTouchMove(x, y);
    tool.onTouchEnd(points.back().first, points.back().second, false);
    tool.touching = false;
    // Ends the tool's use of the field before returning, as the tool and the rig are separate
    // locals of the test.
    tool.deselect();
}

// Dragging the red ball tool over the four quarters and back over the first reports the
// anchor once per ball that changed.
TEST(ToolPieceReports, TheRedBallDragReportsEachBallThatChanged) {
    testing_support::PrimitivesRig rig;
    rig.board({"..", ".."});
    // One ball is red already, two are colourless and one slot is null, so three of the four have
    // something to change.
    auto* balls = match3::CoverDataIceCream::Make(
        {&Color::Colorless, nullptr, &Color::Red, &Color::Colorless});
    rig.level.field.cells.getCell(0, 0).covers.put(
        match3::CoverTemplate::Make(match3::CoverTypeIceCream::Get(), balls));
    match3::ToolCoverIceCreamPiece red(Color::Red);
    // The points visit the cells (0, 0), (0, 1), (1, 1), (1, 0) and (0, 0) again, as row and
    // column. By the last visit that ball is red, so it must add no report.
    TouchOnRig(rig, red, {{25, 25}, {75, 25}, {75, 75}, {25, 75}, {25, 25}});
    // Three lines for five visits: neither the ball that began red nor the return to the first is
    // reported. Every line names the anchor's cell 0,0, not the cell under the pointer.
    EXPECT_EQ(rig.reports.take(), (std::vector<std::string>{"cell 0,0", "cell 0,0", "cell 0,0"}));
    // Read through the pointer kept from before the stroke, so this passes only if the tool
    // recolours this same data object in place. The null slot must have become red as well.
    EXPECT_EQ(balls->colors(), (match3::CoverDataIceCream::Colors{&Color::Red, &Color::Red,
                                                                  &Color::Red, &Color::Red}));
}

// With a wave selected the pond goes into the wave's cells; the level's stay as they were.
TEST(ToolPieceReports, AWaveSelectedTakesThePlacedPond) {
    testing_support::PrimitivesRig rig;
    rig.board({"...", "...", "..."});
    match3::Wave* wave = match3::Wave::Create("w");
    // The wave joins the level before it is selected, and it is selected before the touch, so the
    // tool is already working on the wave when it starts.
    rig.level.appendWave(wave);
    rig.field->selectWave(wave);
    match3::ToolCoverDucks ducks;
    // The point (50, 50) is the corner shared by the cells (0, 0) to (1, 1), and the pond is
    // expected to be anchored at the upper left one.
    TouchOnRig(rig, ducks, {{50, 50}});
    // The recorder removes a reported wave cell that is not worth saving, so finding the anchor
    // here also shows that the pond was enough to keep it.
    const match3::Cell* waveAnchor = wave->cells.findCell(0, 0);
    ASSERT_NE(waveAnchor, nullptr);
    const match3::CoverTemplate* pond = waveAnchor->covers.find(match3::CoverLayer::Ducks);
    ASSERT_NE(pond, nullptr);
    // Types are shared objects, so comparing addresses is enough to tell that a new pond starts at
    // the highest level.
    EXPECT_EQ(pond->type, &CoverTypeDucks::Get(CoverTypeDucks::MaxLevel));
    // The board made this level cell, so the lookup is not null. It had no covers then and must
    // have none now.
    EXPECT_FALSE(rig.level.field.cells.findCell(0, 0)->covers.hasAny());
}

}  // namespace
