// What the canvas field and its cell views draw, read back from a recording context.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "PlainCanvasOwner.h"
#include "display/support/DrawRig.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/editor/canvas/objects/CanvasCorner.h"
#include "match3/editor/canvas/objects/TileRoadObject.h"
#include "match3/level/Cell.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellType.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/tile/TileRoad.h"

using kestrel::testsupport::Drawn;
using match3::CanvasCell;
using match3::CanvasField;
using match3::Cell;

namespace {

// A stamp that draws one unit quad, so where and how it is drawn shows in the vertices.
class UnitStamp : public kestrel::DisplayObject {
public:
    void doOwnRender(kestrel::Render2D& render) override {
        // Vertex 1 of this quad is the corner (1, 0) and vertex 3 is (1, 1), which the checks
        // below index. The field's background quad instead runs round its rim, with the bottom
        // right at index 2.
        render.drawQuad(0, 0, 1, 1, 0, 0, 0, 0);
    }
};

class CanvasDrawingTest : public kestrel::testsupport::DrawRig {
protected:
    // The rig is set up first, then the stamps, then the field. Road and diagonal symbols are left
    // unset here; the tests that draw them supply their own.
    void SetUp() override {
        DrawRig::SetUp();
        resources.cellLight = kestrel::DisplayObject::Make<UnitStamp>();
        resources.cellDark = kestrel::DisplayObject::Make<UnitStamp>();
        resources.cellFallAway = kestrel::DisplayObject::Make<UnitStamp>();
        resources.cellFallThrough = kestrel::DisplayObject::Make<UnitStamp>();
        field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
        field->reload(&level, false);
    }

    // The cell view's own drawing at (row, column), in its own frame.
    Drawn drawCell(int32_t row, int32_t column) {
        // The view's own drawing is called directly, so neither its transform nor its children
        // take part, and the vertices are relative to the cell's centre. EXPECT is used because
        // ASSERT cannot return from a function with a result.
        CanvasCell* view = field->cells().getCell(row, column);
        EXPECT_NE(view, nullptr);
        return frame([&] { view->doOwnRender(render); });
    }

    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    match3::Level level;
    kestrel::DisplayRef<CanvasField> field;
};

// Red, green, blue and alpha of a vertex's packed colour, 0 to 255.
std::array<uint32_t, 4> channels(const kestrel::testsupport::Vertex& v) {
    // Red sits in the lowest byte and alpha in the highest: 0xFF0000FF reads as red 255, green 0,
    // blue 0, alpha 255.
    const auto packed = static_cast<uint32_t>(v[4]);
    return {packed & 255, (packed >> 8) & 255, (packed >> 16) & 255, packed >> 24};
}

TEST_F(CanvasDrawingTest, TheBackgroundIsOneQuadOverTheViewport) {
    field->setSize(800, 600);
    // Scrolled away from the origin on purpose: the quad must still start at (0, 0) and match the
    // viewport's size.
    field->setScrollCenterXY(225, 225);
    const Drawn drawn = frame([&] { field->doOwnRender(render); });
    ASSERT_EQ(drawn.vertices.size(), 4u);
    EXPECT_EQ(drawn.positions(),
              (std::vector<std::array<double, 2>>{{0, 0}, {800, 0}, {800, 600}, {0, 600}}));
    EXPECT_EQ(drawn.indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // Top-left: red 0.985, green 0.965; bottom-right: both 1.
    const auto topLeft = channels(drawn.vertices[0]);
    // 0.985 * 255 is 251.175, which no byte can hold, hence the tolerance of 1.
    EXPECT_NEAR(topLeft[0], 0.985 * 255, 1);
    EXPECT_NEAR(topLeft[1], 0.965 * 255, 1);
    EXPECT_EQ(topLeft[2], 255u);
    EXPECT_EQ(topLeft[3], 255u);
    EXPECT_EQ(channels(drawn.vertices[2]), (std::array<uint32_t, 4>{255, 255, 255, 255}));
}

TEST_F(CanvasDrawingTest, CellBackgroundsCheckerAcrossNegativeRows) {
    struct Case {
        int32_t row, column;
        const match3::CellType* type;
        bool light;  // else dark; none for the other types
        bool background;
    };
    // A cell is light when row plus column is odd: -1 + 0 and -3 - 2 are odd, 0 + 0 and -2 - 2
    // even. In C++ -1 % 2 is -1, so a test for a remainder of exactly 1 would turn the negative
    // light cells dark.
    const std::vector<Case> cases{
        {-1, 0, &match3::CellType::Normal, true, true},
        {0, 0, &match3::CellType::Normal, false, true},
        {-3, -2, &match3::CellType::Normal, true, true},
        {-2, -2, &match3::CellType::FallAway, false, true},
        {5, 0, &match3::CellType::Blocked, false, false},
    };
    for (const Case& c : cases) {
        level.field.cells.getCell(c.row, c.column).type = c.type;
        const size_t quads = drawCell(c.row, c.column).vertices.size() / 4;
        // A quad has four vertices. A fall-away cell draws its background and an arrow, two quads;
        // a normal cell draws one, a blocked cell none.
        const size_t expected = (c.background ? 1u : 0u) + (c.type == &match3::CellType::FallAway);
        EXPECT_EQ(quads, expected) << c.row << "," << c.column;
    }
    // With a dark stamp that draws nothing, only the light cells draw their background.
    resources.cellDark = kestrel::DisplayObject::Make();
    for (const Case& c : cases) {
        // A fall-away cell adds an arrow to its background, so its count would not tell light from
        // dark.
        if (c.type != &match3::CellType::Normal)
            continue;
        const Drawn drawn = drawCell(c.row, c.column);
        EXPECT_EQ(drawn.vertices.size(), c.light ? 4u : 0u) << c.row << "," << c.column;
    }
}

TEST_F(CanvasDrawingTest, ArrowsAreScaledOrTurned) {
    level.field.cells.getCell(0, 1).type = &match3::CellType::FallAway;
    const Drawn fallAway = drawCell(0, 1);
    ASSERT_EQ(fallAway.vertices.size(), 8u);
    // The second quad is the arrow at the chips' scale, 50/114.
    EXPECT_NEAR(fallAway.vertices[4 + 3][0], 50.0 / 114.0, 1e-6);
    EXPECT_NEAR(fallAway.vertices[4 + 3][1], 50.0 / 114.0, 1e-6);

    struct Turn {
        const match3::Side* direction;
        double x, y;  // where the unit quad's corner (1, 0) lands
    };
    // Without a direction the arrow stands as for Bottom. With y growing downwards, the turn that
    // takes (1, 0) to (0, -1) takes a downward arrow, (0, 1), to (1, 0), which is Right.
    for (const Turn& t :
         {Turn{nullptr, 1, 0}, Turn{&match3::Side::Bottom, 1, 0}, Turn{&match3::Side::Top, -1, 0},
          Turn{&match3::Side::Right, 0, -1}, Turn{&match3::Side::Left, 0, 1}}) {
        Cell& cell = level.field.cells.getCell(2, 2);
        cell.type = &match3::CellType::Fallthrough;
        cell.direction = t.direction;
        const Drawn drawn = drawCell(2, 2);
        // One quad: a fallthrough cell draws its arrow without a background.
        ASSERT_EQ(drawn.vertices.size(), 4u);
        EXPECT_NEAR(drawn.vertices[1][0], t.x, 1e-6) << (t.direction ? t.direction->id : "none");
        EXPECT_NEAR(drawn.vertices[1][1], t.y, 1e-6) << (t.direction ? t.direction->id : "none");
    }
}

TEST_F(CanvasDrawingTest, WeightBandsAtFortyPercentAndOnlyOverAShownLevel) {
    Cell& cell = level.field.cells.getCell(1, 1);
    cell.type = &match3::CellType::Blocked;  // no background: only the bands draw
    match3::CellColorWeight* weight = match3::CellColorWeight::Make();
    // The weights total 4, so the entry of 3 gets three quarters of the 45-unit square: 33.75
    // units, from -22.5 to 11.25. The entry of 1 gets the remaining 11.25.
    weight->weights = {0, 0, 3, 0, 0, 0, 1, 0};
    cell.setColorWeight(weight);
    Drawn drawn = drawCell(1, 1);
    // Zero weights still emit a quad, of no height, so a band's index in the output equals its
    // index in the weights.
    ASSERT_EQ(drawn.vertices.size(), 8u * 4u);
    // Purple's band fills the top three quarters, red's the rest.
    EXPECT_NEAR(drawn.vertices[2 * 4][1], -22.5, 1e-6);
    EXPECT_NEAR(drawn.vertices[2 * 4 + 3][1], 11.25, 1e-6);
    EXPECT_NEAR(drawn.vertices[2 * 4 + 3][0], 22.5, 1e-6);
    EXPECT_NEAR(channels(drawn.vertices[2 * 4])[3], 0.4 * 255, 1);

    // With a total of zero there are no shares to divide by, so a single square covers the whole
    // area.
    weight->weights = {};
    drawn = drawCell(1, 1);
    ASSERT_EQ(drawn.vertices.size(), 4u);  // one white square, premultiplied by 0.4
    EXPECT_EQ(channels(drawn.vertices[0]), (std::array<uint32_t, 4>{102, 102, 102, 102}));
    EXPECT_NEAR(drawn.vertices[0][0], -22.5, 1e-6);
    EXPECT_NEAR(drawn.vertices[3][1], 22.5, 1e-6);

    match3::Wave wave;
    // The wave has no cell at (1, 1), so whatever is drawn there comes from the level.
    field->selectWave(&wave);
    field->setShowLevel(false);
    EXPECT_TRUE(drawCell(1, 1).vertices.empty());
    field->setShowLevel(true);
    EXPECT_EQ(drawCell(1, 1).vertices.size(), 4u);
}

TEST_F(CanvasDrawingTest, RoadsDrawTheirArmsTurnedAndGreyWhileBroken) {
    resources.roadCircle = kestrel::DisplayObject::Make<UnitStamp>();
    resources.roadPiece = kestrel::DisplayObject::Make<UnitStamp>();
    struct Case {
        int32_t mask;
        bool built;
        // where the unit quad's corner (1, 0) lands, circle first
        std::vector<std::array<double, 2>> corners;
    };
    // Mask 0 draws the circle alone and 1 the circle with one unturned arm. The opposite pairs, 5
    // = 1 + 4 and 10 = 2 + 8, draw two arms and no circle.
    const std::vector<Case> cases{
        {0, true, {{1, 0}}},
        {1, false, {{1, 0}, {1, 0}}},
        {5, true, {{1, 0}, {-1, 0}}},
        {10, true, {{0, -1}, {0, 1}}},
    };
    for (const Case& c : cases) {
        const auto& road =
            c.built ? match3::TileRoad::GetBuilt(c.mask) : match3::TileRoad::GetBroken(c.mask);
        auto object = kestrel::DisplayObject::Make<match3::TileRoadObject>(road, *field);
        const Drawn drawn = frame([&] { object->doOwnRender(render); });
        ASSERT_EQ(drawn.vertices.size(), c.corners.size() * 4) << c.mask;
        for (size_t i = 0; i < c.corners.size(); ++i) {
            EXPECT_NEAR(drawn.vertices[i * 4 + 1][0], c.corners[i][0], 1e-9) << c.mask;
            EXPECT_NEAR(drawn.vertices[i * 4 + 1][1], c.corners[i][1], 1e-9) << c.mask;
        }
        // 0.3 * 255 is 76.5, cut to 76 here; the tolerance accepts 77 as well. A broken road is
        // darkened but stays opaque.
        const uint32_t grey = c.built ? 255 : static_cast<uint32_t>(0.3 * 255);
        EXPECT_NEAR(channels(drawn.vertices[0])[0], grey, 1) << c.mask;
        EXPECT_EQ(channels(drawn.vertices[0])[3], 255u) << c.mask;
    }
}

TEST_F(CanvasDrawingTest, CornersDrawAutomaticFlowsCyanAndChosenOnesWhite) {
    // Every symbol gets a stamp, so something is drawn whichever one the corner picks.
    for (auto& symbol : resources.diagGravitySymbols)
        symbol = kestrel::DisplayObject::Make<UnitStamp>();
    // Fills the four cells that meet at corner (1, 1), so that a flow can be worked out without a
    // record.
    for (int32_t r = 0; r <= 1; ++r)
        for (int32_t c = 0; c <= 1; ++c)
            level.field.cells.getCell(r, c).type = &match3::CellType::Normal;
    auto automatic = match3::CanvasCorner::Make(*field, 1, 1, nullptr);
    // Using at(0) turns an empty drawing into an exception instead of a read past the end.
    const auto cyan = channels(frame([&] { automatic->doOwnRender(render); }).vertices.at(0));
    EXPECT_EQ(cyan, (std::array<uint32_t, 4>{0, 255, 255, 255}));
    match3::CellCorner* record = match3::CellCorner::Make();
    record->gravity = 10;
    // The same view is reloaded, so the change from cyan to white comes from the record alone.
    automatic->reload(record);
    const auto white = channels(frame([&] { automatic->doOwnRender(render); }).vertices.at(0));
    EXPECT_EQ(white, (std::array<uint32_t, 4>{255, 255, 255, 255}));
    // The view goes before the record it was last given.
    automatic->dispose();
    record->dispose();
}

TEST_F(CanvasDrawingTest, AViewWithoutALevelCellDrawsNothing) {
    match3::Wave wave;
    // A normal type would give a background if the view took it from the wave cell; the empty
    // result shows that it does not.
    wave.cells.getCell(3, 3).type = &match3::CellType::Normal;
    field->selectWave(&wave);
    // Made directly, outside the field's cell set, so the test has to dispose of it itself.
    auto view = CanvasCell::Make(*field, 3, 3, nullptr, wave.cells.findCell(3, 3));
    EXPECT_TRUE(frame([&] { view->doOwnRender(render); }).vertices.empty());
    view->dispose();
}

}  // namespace
