// A fossil view copies the fossil's cells, so a rotated fossil's cut follows its rotation; it
// draws inside the active frame, cut or whole, and nothing when none of its cells is in it; and
// the object counts its loaded cells.
#include <gtest/gtest.h>

#include <string>

#include "match3/engine/field/fossils/Fossil.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/fossil/FossilObject.h"
#include "match3/game/field/fossil/FossilView.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilType.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

TEST(FossilViewTest, TheViewCoversTheCellsOfTheRotatedFossil) {
    struct Case {
        const FossilRotation* rotation;
        int32_t minRow, maxRow, minColumn, maxColumn;
    };
    // A 6x3 fossil anchored at (5, 2).
    const Case cases[] = {
        {&FossilRotation::Base, 5, 10, 2, 4},
        {&FossilRotation::RotateLeft, 3, 5, 2, 7},
        {&FossilRotation::RotateRight, 5, 7, -3, 2},
        {&FossilRotation::Rotate180, 0, 5, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rotation->id));
        Fossil* fossil = Fossil::Make(FossilType::Fossil_6x3, 5, 2, *c.rotation);
        FossilViewDefault* view =
            FossilViewDefault::Make(FossilType::Fossil_6x3, *fossil, c.rotation);
        auto* pickup = static_cast<FossilViewDefault*>(view->clone());
        for (const FossilViewDefault* v : {view, pickup}) {
            EXPECT_EQ(v->minRow(), c.minRow);
            EXPECT_EQ(v->maxRow(), c.maxRow);
            EXPECT_EQ(v->minColumn(), c.minColumn);
            EXPECT_EQ(v->maxColumn(), c.maxColumn);
            EXPECT_EQ(v->rotation(), c.rotation);
            EXPECT_EQ(v->sortLayer(), 100);
        }
        EXPECT_NE(pickup, view) << "the pickup has a view of its own";
        pickup->dispose();
        view->dispose();
        fossil->dispose();
    }
}

// The ground level's active frame is rows 0 to 8 of its ten; the camera shows the whole board
// without clipping, so the view itself cuts at the frame.
TEST(FossilViewTest, AFossilWithNoCellInTheActiveFrameDrawsNothing) {
    struct Case {
        int32_t row, column;
        size_t drawn;
    };
    const Case cases[] = {
        {0, 0, 1},   // rows 0 and 1: whole
        {8, 4, 1},   // rows 8 and 9: cut at row 8
        {9, 4, 0},   // rows 9 and 10: none inside
        {-2, 4, 0},  // rows -2 and -1: none inside
    };
    testsupport::FieldHarness harness;
    harness.recordedPictures = {"GameField.Fossil_"};
    harness.start();
    harness.camera().setMinFieldSize(10, 10);
    harness.loadLevel(GEMVALE_TEST_DATA "/levels/views-ground.match3");
    harness.step(0);
    harness.renderView();
    const size_t level = harness.pictures().take().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "x" + std::to_string(c.column));
        Fossil* fossil =
            Fossil::Make(FossilType::Fossil_2x1, c.row, c.column, FossilRotation::Base);
        FossilObject* object = FossilObject::Make(
            *FossilViewDefault::Make(FossilType::Fossil_2x1, *fossil, &FossilRotation::Base));
        harness.field().addObject(*object);
        object->placeAtCellPosition(c.row, c.column);
        harness.step(0);
        harness.renderView();
        EXPECT_EQ(harness.pictures().take().size(), level + c.drawn);
        harness.field().removeObject(*object);
        harness.step(0);
        fossil->dispose();
    }
}

TEST(FossilViewTest, UnloadingOneOfSeveralCellsKeepsTheObject) {
    Fossil* fossil = Fossil::Make(FossilType::Fossil_2x1, 0, 0, FossilRotation::Base);
    FossilObject* object =
        FossilObject::Make(*FossilViewDefault::Make(FossilType::Fossil_2x1, *fossil, nullptr));
    object->onCellLoaded();
    object->onCellLoaded();
    EXPECT_FALSE(object->onCellUnloaded());
    EXPECT_TRUE(object->onCellUnloaded());
    object->dispose();
    fossil->dispose();
}

}  // namespace
}  // namespace match3
