/*
 * Builds small boards in an engine field and a level, lets the layout renderer turn them into a
 * sprite list, and compares that list with stored golden lists. Sprites are told apart by their
 * template's address, which the fixture maps to a symbol name before each test. The other tests
 * cover the link to the background cache, emptying the list, and a rebuild without a level.
 */
#include "match3/game/field/background/FieldLayoutRender.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/background/BoardLayoutGolden.h"
#include "match3/game/field/background/FieldViewRig.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"

namespace match3 {
namespace {

namespace golden = board_layout_golden;

// A field view over the board store's resources and a board built straight into an engine
// field and a level.
class FieldLayoutRenderTest : public ::testing::Test, public testsupport::FieldViewRig {
protected:
    void SetUp() override {
        const GameFieldResources& res = harness.resources();
        names = {{res.cellLight.get(), "CellLight"},
                 {res.cellDark.get(), "CellDark"},
                 {res.cellCornerLight.get(), "CellCornerLight"},
                 {res.cellCornerDark.get(), "CellCornerDark"},
                 {res.pipeHorizontalBase.get(), "PipeHorizontalBase"},
                 {res.pipeHorizontalLeft.get(), "PipeHorizontalLeft"},
                 {res.pipeHorizontalRight.get(), "PipeHorizontalRight"},
                 {res.pipeVerticalBase.get(), "PipeVerticalBase"},
                 {res.pipeVerticalTop.get(), "PipeVerticalTop"},
                 {res.pipeVerticalBottom.get(), "PipeVerticalBottom"}};
        // The index into the border sprites is the mask that forms the symbol's number, so the
        // array's order matters here.
        for (size_t mask = 0; mask < res.cellBorder.size(); ++mask)
            names[res.cellBorder[mask].get()] = "Border_Tile_" + std::to_string(mask);
        // Ten named sprites and sixteen border masks make 26. Two resources sharing one template
        // would fall on the same key and lower the count.
        ASSERT_EQ(names.size(), 26u) << "every board sprite is its own symbol in the store";
        // A sprite that failed to load would show up as a null key.
        ASSERT_EQ(names.count(nullptr), 0u);
    }
    // Puts the given cells into both the engine field and the level, then rebuilds the layout. It
    // does not clear earlier cells, so a caller that builds more than once resets both first. The
    // frame is given as first row, first column, last row, last column.
    void build(const std::vector<golden::BoardCell>& cells, const int frame[4]) {
        for (const golden::BoardCell& cell : cells) {
            const std::string kind = cell.kind;
            EngineCell* made = engine.field().makeCell(cell.row, cell.column);
            Cell& record = level.field.cells.getCell(cell.row, cell.column);
            // Any kind other than "normal" and "blocked" becomes a fall-through cell, so a
            // misspelt kind is not noticed here.
            const CellType* type = kind == "normal"    ? &CellType::Normal
                                   : kind == "blocked" ? &CellType::Blocked
                                                       : &CellType::Fallthrough;
            made->type = type;
            record.type = type;
            // The direction goes only into the level's record; the engine cell gets just the type.
            record.direction = Side::Find(cell.side);
        }
        FieldFrame loaded;
        loaded.setFrom(frame[0], frame[1], frame[2], frame[3]);
        // The loaded frame is set before the rebuild so that the layout is made with this case's
        // frame and not the previous one.
        harness.field().window.setLoadedFrame(loaded);
        view->layoutRender().rebuild(&engine.field(), &level);
    }

    std::map<const kestrel::SpriteTemplate*, std::string> names;
};

TEST_F(FieldLayoutRenderTest, SpriteListsEqualTheGoldenLists) {
    for (const golden::LayoutCase& c : golden::LayoutCases) {
        SCOPED_TRACE(c.name);
        // All cases share one engine and one level, so cells of the previous case would otherwise
        // stay on the board.
        engine.field().reset();
        level.field.cells.reset();
        build(c.cells, c.frame);
        const auto& sprites = view->layoutRender().sprites();
        // Stops the test on a different length, since the loop below indexes the golden list by
        // the same i. Comparing by position also fixes the order of the sprites.
        ASSERT_EQ(sprites.size(), c.sprites.size());
        for (size_t i = 0; i < sprites.size(); ++i) {
            const golden::LayoutSprite& g = c.sprites[i];
            // The lookup adds an empty name for an unknown template, so such a sprite fails the
            // comparison instead of throwing.
            EXPECT_EQ(names[sprites[i].sprite], g.symbol) << "sprite " << i;
            EXPECT_DOUBLE_EQ(sprites[i].x, g.x) << "sprite " << i;
            EXPECT_DOUBLE_EQ(sprites[i].y, g.y) << "sprite " << i;
            EXPECT_EQ(sprites[i].scaleX, g.scaleX) << "sprite " << i;
            EXPECT_EQ(sprites[i].scaleY, g.scaleY) << "sprite " << i;
        }
    }
}

TEST_F(FieldLayoutRenderTest, RebuildInvalidatesTheBackgroundCacheAndResetEmptiesTheList) {
    view->resize(300, 200);
    frame();
    // The cache has to be valid first, or the check after the rebuild would prove nothing.
    ASSERT_TRUE(background().valid());
    const int loaded[4] = {0, 0, 0, 0};
    build({{0, 0, "normal", ""}}, loaded);
    EXPECT_FALSE(background().valid());
    EXPECT_EQ(view->layoutRender().sprites().size(), 5u);
    view->layoutRender().reset();
    EXPECT_TRUE(view->layoutRender().sprites().empty());
}

TEST_F(FieldLayoutRenderTest, WithoutALevelThereAreNoPipes) {
    // One column of three cells, rows 1 to 3, with the fall-through cell between two normal ones.
    const int loaded[4] = {1, 3, 3, 3};
    build({{1, 3, "normal", ""}, {2, 3, "fall", ""}, {3, 3, "normal", ""}}, loaded);
    const size_t withPipes = view->layoutRender().sprites().size();
    view->layoutRender().rebuild(&engine.field(), nullptr);
    // The fall-through cell's pipe accounts for exactly two sprites, and these are what disappears
    // when the level is null; the rest of the layout needs only the engine field.
    EXPECT_EQ(view->layoutRender().sprites().size(), withPipes - 2);
}

}  // namespace
}  // namespace match3
