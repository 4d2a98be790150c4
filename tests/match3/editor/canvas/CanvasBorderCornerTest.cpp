// Which border and corner views the field keeps, and what they show.
#include <gtest/gtest.h>

#include "PlainCanvasOwner.h"

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "display/atlas/DisplayCollection.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/objects/CanvasBorder.h"
#include "match3/editor/canvas/objects/CanvasBorderSet.h"
#include "match3/editor/canvas/objects/CanvasCorner.h"
#include "match3/editor/canvas/objects/CanvasCornerSet.h"
#include "match3/editor/canvas/objects/CanvasLayer.h"
#include "match3/editor/canvas/objects/CanvasPlate.h"
#include "match3/level/BorderSet.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellType.h"
#include "match3/level/CornerSet.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateTemplate.h"
#include "support/LogCapture.h"

using match3::CanvasBorder;
using match3::CanvasCorner;
using match3::CanvasField;
using match3::Side;

namespace {

// A symbol whose instances carry its name.
class EdgeSymbol final : public kestrel::DisplayTemplate {
public:
    explicit EdgeSymbol(std::string name) : name_(std::move(name)) {}
    kestrel::DisplayObjectRef createInstance() const override {
        // Every call makes a new object, so views never share an instance, and the name tells a
        // test which template was picked.
        kestrel::DisplayObjectRef object = kestrel::DisplayObject::Make();
        object->setName(name_);
        return object;
    }
    void findAtlases(std::vector<kestrel::AtlasPtr>&) const override {}

private:
    std::string name_;
};

// Walks the sibling chain, so it counts direct children and not their descendants.
size_t Children(const kestrel::DisplayObject& parent) {
    size_t count = 0;
    for (const kestrel::DisplayObject* child = parent.firstChild(); child;
         child = child->nextSibling())
        ++count;
    return count;
}

// Builds a field over a two by two level and brings it to a settled state before each test. The
// field is declared last and so destroyed first, while the owner, resources, level and wave it was
// given still exist.
class CanvasBorderCornerTest : public ::testing::Test {
protected:
    CanvasBorderCornerTest() {
        for (const std::string name :
             {"GravityArrow", "GravityDiaBlocked", "GravityDiaBottom", "GravityDiaInvalid",
              "GravityDiaTop", "GravityDiaRightBottom"})
            collection.addTemplate("Editor." + name, std::make_shared<EdgeSymbol>(name));
        // The editor symbols are registered under "Editor." plus the name, but their instances
        // carry the bare name, which is what the tests compare.
        resources.initialize(collection);
        field = kestrel::DisplayObject::Make<CanvasField>(owner, resources);
        // Cells (0, 0) to (1, 1), in sight.
        for (int32_t r = 0; r <= 1; ++r)
            for (int32_t c = 0; c <= 1; ++c)
                level.field.cells.getCell(r, c).type = &match3::CellType::Normal;
        // Cells are 50 wide, so a view of 100 by 100 centred on (50, 50) covers exactly the four
        // cells. The views are counted only after validate has run.
        field->reload(&level, false);
        field->setSize(100, 100);
        field->setScrollCenterXY(50, 50);
        field->validate();
        // Drops what the setup logged, so a later check for an empty log speaks for the test body
        // alone.
        log.lines.clear();
    }

    // Null means that the field keeps no view there. Tests look a border up again after a scroll
    // or a wave change instead of holding on to the old pointer.
    CanvasBorder* border(int32_t r, int32_t c, const Side& side) {
        return field->borders().findBorder(r, c, side);
    }

    testing_support::LogCapture log;
    kestrel::DisplayCollection collection;
    testing_support::PlainCanvasOwner owner;
    match3::CanvasResources resources;
    match3::Level level;
    match3::Wave wave;
    kestrel::DisplayRef<CanvasField> field;
};

TEST_F(CanvasBorderCornerTest, ShownCellsOneAboveTheOtherCarryTheAutomaticDownwardArrow) {
    // The frame runs over rows and columns -1 to 2; the views are those between shown cells.
    EXPECT_EQ(field->borders().count(), 2u);
    // In each column the bottom of row 0 and the top of row 1 are one border with one view, filed
    // under row 1. For column 1 it stands at x = 1 * 50 + 25 = 75 and y = 50.
    for (int32_t c : {0, 1}) {
        CanvasBorder* view = border(0, c, Side::Bottom);
        ASSERT_NE(view, nullptr) << c;
        EXPECT_EQ(view, border(1, c, Side::Top));
        EXPECT_FALSE(view->vertical);
        EXPECT_EQ(view->row, 1);
        EXPECT_EQ(view->transform().x(), c * 50 + 25);
        EXPECT_EQ(view->transform().y(), 50);
        // An unturned arrow points right, so a quarter turn makes it point down, as y grows
        // downwards.
        EXPECT_NEAR(view->transform().rotation(), std::numbers::pi / 2, 1e-12);
        EXPECT_EQ(view->parent(), &field->layerOf(match3::CanvasLayer::Gravity));
        ASSERT_TRUE(view->arrow);
        EXPECT_EQ(view->arrow->name(), "GravityArrow");
        EXPECT_EQ(view->arrow->transform().scaleX(), 1);
    }
    // Cells side by side get no automatic arrow, and the top border has no shown cell above it;
    // with no record either, neither border has a view.
    EXPECT_EQ(border(0, 0, Side::Right), nullptr);
    EXPECT_EQ(border(0, 0, Side::Top), nullptr);

    // A recorded vertical border with gravity to the left: mirrored. One with none: no arrow.
    level.field.borders.getBorder(0, 0, Side::Right).gravity = match3::CellBorder::GRAVITY_LEFT;
    level.field.borders.getBorder(1, 0, Side::Right).gravity = match3::CellBorder::GRAVITY_NONE;
    // The two reloads name their borders from opposite sides: the left of (1, 1) is the right of
    // (1, 0), where the record was made.
    field->reloadBorder(0, 0, Side::Right);
    field->reloadBorder(1, 1, Side::Left);
    CanvasBorder* left = border(0, 1, Side::Left);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left, border(0, 0, Side::Right));
    EXPECT_TRUE(left->vertical);
    EXPECT_EQ(left->transform().x(), 50);
    EXPECT_EQ(left->transform().y(), 25);
    ASSERT_TRUE(left->arrow);
    EXPECT_EQ(left->arrow->transform().scaleX(), -1);
    // The record alone keeps this view, although it has no arrow to show.
    ASSERT_NE(border(1, 0, Side::Right), nullptr);
    EXPECT_FALSE(border(1, 0, Side::Right)->arrow);

    // Scrolled far away, every border and corner view goes; back, they return.
    field->setScrollCenterXY(5000, 5000);
    field->validate();
    EXPECT_EQ(field->borders().count(), 0u);
    EXPECT_EQ(field->corners().count(), 0u);
    field->setScrollCenterXY(50, 50);
    field->validate();
    // Two automatic borders between the rows and the two recorded ones between the columns make
    // four. Two by two cells touch three by three corner points, which makes nine.
    EXPECT_EQ(field->borders().count(), 4u);
    EXPECT_EQ(field->corners().count(), 9u);
}

TEST_F(CanvasBorderCornerTest, PlatesComeFromTheWaveOpaqueOrFromTheShownLevelHalfTransparent) {
    // Registered after the fixture initialized the resources, and still expected to be found when
    // the plate view is made.
    collection.addTemplate("GameField.PlateBlocker", std::make_shared<EdgeSymbol>("Blocker"));
    const match3::PlateType& blocker = match3::PlateRegistry::Blocker();
    level.field.borders.getBorder(0, 0, Side::Bottom)
        .setPlate(match3::PlateTemplate::Make(blocker));
    // This is the outer edge of the last column, with no shown cell to its right and no record in
    // the level, so nothing but the wave can bring its view about.
    match3::CellBorder& waveOnly = wave.borders.getBorder(0, 1, Side::Right);
    waveOnly.setPlate(match3::PlateTemplate::Make(blocker));
    kestrel::DisplayObject& plates = field->layerOf(match3::CanvasLayer::Plate);

    // The plate view stands where its border does, turned with it, on the plate layer.
    field->reloadBorder(0, 0, Side::Bottom);
    CanvasBorder* bottom = border(0, 0, Side::Bottom);
    ASSERT_TRUE(bottom->plate);
    EXPECT_EQ(bottom->plate->plate, level.field.borders.findBorder(0, 0, Side::Bottom)->plate());
    EXPECT_EQ(bottom->plate->parent(), &plates);
    EXPECT_EQ(bottom->plate->transform().x(), 25);
    EXPECT_EQ(bottom->plate->transform().y(), 50);
    EXPECT_DOUBLE_EQ(bottom->plate->transform().rotation(), std::numbers::pi / 2);
    EXPECT_EQ(bottom->plate->alpha(), 1);
    ASSERT_TRUE(bottom->plate->picture);
    EXPECT_EQ(bottom->plate->picture->name(), "Blocker");
    EXPECT_EQ(Children(plates), 1u) << "a reload replaces the border's plate view";

    field->selectWave(&wave);
    field->validate();
    CanvasBorder* level0 = border(0, 0, Side::Bottom);
    ASSERT_NE(level0, nullptr);
    ASSERT_TRUE(level0->plate);
    // The same level plate was opaque while no wave was selected; selecting one is what dims it.
    EXPECT_EQ(level0->plate->alpha(), 0.5);
    CanvasBorder* fromWave = border(0, 1, Side::Right);
    ASSERT_NE(fromWave, nullptr) << "a border only the wave records is shown";
    ASSERT_TRUE(fromWave->plate);
    EXPECT_EQ(fromWave->plate->plate, waveOnly.plate());
    EXPECT_EQ(fromWave->plate->alpha(), 1);
    // The right edge of column 1 lies at 2 * 50 = 100. Vertical borders are not turned, so the
    // rotation stays 0.
    EXPECT_EQ(fromWave->plate->transform().x(), 100);
    EXPECT_EQ(fromWave->plate->transform().rotation(), 0);
    EXPECT_FALSE(fromWave->arrow) << "a vertical border without a level record has no arrow";
    EXPECT_EQ(Children(plates), 2u);

    // No validate follows, so the level's plate view has to go within this call. The border view
    // survives because of its automatic arrow, and the one plate left on the layer is the wave's.
    field->setShowLevel(false);
    EXPECT_FALSE(border(0, 0, Side::Bottom)->plate);
    EXPECT_TRUE(border(0, 0, Side::Bottom)->arrow) << "the level's gravity still shows";
    EXPECT_EQ(Children(plates), 1u);
    // Scrolled away, the borders give their plate views back.
    field->setScrollCenterXY(5000, 5000);
    field->validate();
    // Plate views are children of the plate layer and not of their border view, so a dropped
    // border must take its plate off the layer itself; a count above zero would mean one was left
    // behind.
    EXPECT_EQ(Children(plates), 0u);
    EXPECT_EQ(log.lines.size(), 0u);
}

TEST_F(CanvasBorderCornerTest, CornersShowChosenFlowsInWhiteAndAutomaticOnesInCyan) {
    // The point shared by all four cells; the lookup from (0, 0) and the one from (1, 1) must lead
    // to the same view.
    CanvasCorner* middle = field->corners().findCorner(0, 0, Side::RightBottom);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle, field->corners().findCorner(1, 1, Side::LeftTop));
    EXPECT_EQ(middle->transform().x(), 50);
    EXPECT_EQ(middle->transform().scaleX(), 0.6);
    // The arguments name the corner point at the left top of cell (1, 1), the same point as above.
    // The result, 10, is the mask that the automatic cases below expect.
    EXPECT_EQ(field->resolveAutoDiagonal(1, 1), 10u) << "both top cells slide down past it";

    // The record is what the level stores and the mask is what the view makes of it; the two
    // differ where the flow is automatic or the record is out of range.
    struct Case {
        const char* what;
        int32_t record;  // -1: no record
        int32_t mask;
        const char* symbol;  // "" for none
        bool cyan;
    };
    // No record and a record of 16 both fall back to the resolved 10. The values 0, 5 and 9 are
    // taken as they stand, though 9 is drawn as invalid, and 99 and -7 both end as mask 15 with
    // the invalid symbol.
    const std::vector<Case> cases{
        {"no record", -1, 10, "GravityDiaBottom", true},
        {"automatic", 16, 10, "GravityDiaBottom", true},
        {"blocked", 0, 0, "GravityDiaBlocked", false},
        {"chosen top", 5, 5, "GravityDiaTop", false},
        {"chosen conflict", 9, 9, "GravityDiaInvalid", false},
        {"beyond the table", 99, 15, "GravityDiaInvalid", false},
        {"negative", -7, 15, "GravityDiaInvalid", false},
    };
    for (const Case& c : cases) {
        // Removing the record first keeps one case from leaking into the next and leaves the -1
        // case truly without one, since getCorner makes a record where there is none.
        level.field.corners.removeCorner(0, 0, Side::RightBottom);
        if (c.record != -1)
            level.field.corners.getCorner(0, 0, Side::RightBottom).gravity = c.record;
        field->reloadCorner(1, 1, Side::LeftTop);
        CanvasCorner* view = field->corners().findCorner(1, 1, Side::LeftTop);
        ASSERT_NE(view, nullptr) << c.what;
        EXPECT_EQ(view->mask, c.mask) << c.what;
        EXPECT_EQ(view->symbol ? view->symbol->name() : "", c.symbol) << c.what;
        // The colour is not read from the symbol but inferred from the view's flags: cyan stands
        // for a flow that was resolved automatically and does not conflict.
        EXPECT_EQ(view->autoresolve && !view->conflicting, c.cyan) << c.what;
    }

    // The corner outside the cells, with no record and no flow, exists (a cell view is beside
    // it) and draws nothing; one with no cell view beside it and no record is not kept.
    CanvasCorner* outer = field->corners().findCorner(0, 0, Side::LeftTop);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->symbol, nullptr);
    EXPECT_EQ(field->corners().findCorner(-1, -1, Side::LeftTop), nullptr);
}

TEST_F(CanvasBorderCornerTest, EditedCellsAreShownOrDroppedAtOnce) {
    // The wave is still empty here, so selecting it adds no cell of its own.
    field->selectWave(&wave);
    field->validate();
    // A cell only the wave has is shown after an edit reload, with its border views decided.
    wave.cells.getCell(2, 0).type = &match3::CellType::Normal;
    // Changing the wave's data does not reach the field by itself; this call passes the edit on.
    // No validate follows, so the views must be made or dropped before it returns.
    field->reloadCell(2, 0);
    EXPECT_NE(field->cells().findCell(2, 0), nullptr);
    // Cell (2, 0) lies under the level's cell (1, 0), so their shared border now has a shown cell
    // on both sides.
    EXPECT_NE(border(2, 0, Side::Top), nullptr) << "now between two cell views";
    wave.cells.removeCell(2, 0);
    field->reloadCell(2, 0);
    EXPECT_EQ(field->cells().findCell(2, 0), nullptr);
    // Dropping the cell must also decide its borders anew, or an arrow would stay beside a cell
    // that is gone.
    EXPECT_EQ(border(2, 0, Side::Top), nullptr);
    // Beyond the coordinate limit nothing is made and nothing fails.
    field->reloadCell(2147483647, 2147483647);
    // The smallest int32 is written as a subtraction because 2147483648 does not fit an int
    // literal. At these extremes, stepping to a neighbouring row or column could overflow. The
    // calls have no expectations after them: returning normally is the whole test.
    field->reloadBorder(-2147483647 - 1, 0, Side::Top);
    field->reloadCorner(0, 2147483647, Side::RightBottom);
}

}  // namespace
