/*
 * Checks how loading and unloading cells of a GameField makes and removes the objects for the
 * plates on the engine's borders. Each test puts engine plates on borders of a 3 by 3 board, loads
 * cells through field->cells(), and looks up the result with FieldPlates::objectOf. The border
 * counts decide the lifetime: the first loaded cell of a border makes the object and the last
 * unloaded one lets it go. Corner nodes in the tile networks have to come and go with the objects.
 */
#include "match3/game/field/plate/FieldPlates.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "error/Error.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/plate/PlateSolid.h"
#include "match3/engine/field/plate/TripleBlocker.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/plate/PlateObject.h"
#include "match3/game/field/plate/PlateView.h"
#include "match3/game/field/plate/TripleBlockerView.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Side.h"

namespace match3 {
namespace {

// A plate kind the board has no object for.
class StrangePlate final : public Plate {
public:
    void dispose() override {
        Plate::dispose();
        // Frees itself, so an instance has to come from new, and no member may be touched after
        // this line.
        delete this;
    }
};

class FieldPlatesTest : public ::testing::Test {
protected:
    // The field reads its plates from the engine, so the link has to be set before a test loads a
    // cell.
    FieldPlatesTest() { field->engine = &board.engine; }

    // Hands the plate back with its concrete type, so a test can create, place and keep it in one
    // line.
    template <class Kind>
    Kind* put(int32_t row, int32_t column, const Side& side, Kind* plate) {
        // The border may not exist yet on the plain board, hence getOrCreate. Naming it from
        // either of its cells is fine.
        board.field.borderSet.getOrCreateBorder(row, column, side)->putPlate(board.field, plate);
        return plate;
    }
    FieldPlates& plates() { return field->plates; }

    testing::AsciiBoard board{R"(
        . . .
        . . .
        . . .
    )"};
    GameFieldResources resources;
    OrderTokenPool pool;
    // Declared last so that it is destroyed first, while the board whose engine it points to, the
    // resources and the pool still exist.
    std::unique_ptr<GameField> field = std::make_unique<GameField>(resources, true, pool);
};

TEST_F(FieldPlatesTest, TheTwoCellsOfABorderShowOnePlateObjectWhileEitherIsLoaded) {
    PlateBlocker* plate = put(1, 0, Side::Right, PlateBlocker::Make());
    field->cells().loadCell(1, 0);
    PlateObject* object = plates().objectOf(*plate);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(field->hasObject(*object));
    // Cells stand 114 apart, so the right border of (1, 0) is at x = (0 + 0.5) * 114 = 57 and y =
    // 1 * 114.
    EXPECT_EQ(object->x(), 0.5 * 114);
    EXPECT_EQ(object->y(), 114);
    EXPECT_EQ(object->side(), &Side::Right);
    field->cells().loadCell(1, 1);
    EXPECT_EQ(plates().objectOf(*plate), object) << "the second cell makes nothing";
    EXPECT_EQ(field->objectCount(), 3u) << "the two cells' anchors and one plate object";
    EXPECT_EQ(plates().borders.count(1, 1, Side::Left), 2);
    field->cells().unloadCell(1, 0);
    field->update(0);
    EXPECT_TRUE(field->hasObject(*object)) << "one of two cells unloaded removes nothing";
    EXPECT_TRUE(object->alive());
    field->cells().unloadCell(1, 1);
    // The lookup forgets the plate at once, but the object stays in the field until the next
    // update. The checks on the object have to come before that update.
    EXPECT_EQ(plates().objectOf(*plate), nullptr);
    EXPECT_FALSE(object->engineHoldsRef());
    EXPECT_FALSE(object->visualHoldsRef());
    field->update(0);
    EXPECT_EQ(field->objectCount(), 0u) << "removed by the next pass";
    EXPECT_EQ(plates().plateTiles.nodeCount(), 0u);
    EXPECT_TRUE(plates().borders.empty());
}

TEST_F(FieldPlatesTest, EachPlateKindHasItsObjectViewAndNetwork) {
    PlateBlocker* blocker = put(0, 0, Side::Right, PlateBlocker::Make());
    TripleBlocker* triple = put(0, 0, Side::Bottom, TripleBlocker::Make(2));
    PlateSolid* solid = put(0, 0, Side::Top, PlateSolid::Make());
    field->cells().loadCell(0, 0);
    struct Case {
        const Plate* plate;
        const char* className;
        // One network per plate kind: blocker and solid share an object class, yet their tiles
        // must not join.
        BorderTileRenderer& network;
        int32_t networkLayer;
        int32_t viewLayer;
        const Side& side;
    };
    const Case cases[] = {
        {blocker, "match3::PlateObject", plates().plateTiles, 401, SortLayer::Plate, Side::Right},
        {triple, "match3::TripleBlockerObject", plates().triplePlateTiles, 402,
         SortLayer::TriplePlate, Side::Bottom},
        {solid, "match3::PlateObject", plates().plateSolidTiles, 403, SortLayer::Plate,
         Side::Bottom},
    };
    for (const Case& c : cases) {
        PlateObject* object = plates().objectOf(*c.plate);
        ASSERT_NE(object, nullptr) << c.className;
        EXPECT_EQ(object->className(), c.className);
        EXPECT_EQ(object->renderer(), &c.network);
        EXPECT_EQ(object->view()->sortLayer(), c.viewLayer);
        EXPECT_EQ(&object->view()->side(), &c.side) << "the side the border is named by";
        EXPECT_EQ(c.network.sortLayer(), c.networkLayer);
        // One plate per network, and a border has two ends, so two nodes.
        EXPECT_EQ(c.network.nodeCount(), 2u);
    }
    auto* view = dynamic_cast<TripleBlockerView*>(plates().objectOf(*triple)->view());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->level(), 2);
    PlateObject* top = plates().objectOf(*solid);
    EXPECT_EQ(top->row(), -1) << "the top border of (0, 0) is the bottom one of (-1, 0)";
    // Row -1 and half a cell down: (-1 + 0.5) * 114 = -57.
    EXPECT_EQ(top->y(), -0.5 * 114);
}

TEST_F(FieldPlatesTest, AnUnknownEnginePlateRefusesTheWholeCell) {
    // The known plate is on the same cell, so a load that stopped halfway could leave its object
    // or count behind.
    PlateBlocker* known = put(1, 1, Side::Left, PlateBlocker::Make());
    put(1, 1, Side::Right, new StrangePlate);
    try {
        field->cells().loadCell(1, 1);
        ADD_FAILURE() << "the strange plate was shown";
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "unknown engine plate");
    }
    EXPECT_EQ(field->objectCount(), 0u);
    EXPECT_EQ(plates().objectOf(*known), nullptr);
    EXPECT_TRUE(plates().borders.empty()) << "no border of the cell was counted";
    // The right border of (1, 0) is the left one of (1, 1), so this load meets the known plate but
    // not the strange one.
    field->cells().loadCell(1, 0);
    EXPECT_NE(plates().objectOf(*known), nullptr) << "the neighbour still loads";
}

TEST_F(FieldPlatesTest, TheResetRemovesThePlatesAndForgetsTheCounts) {
    PlateBlocker* plate = put(2, 2, Side::Top, PlateBlocker::Make());
    field->cells().loadCell(2, 2);
    // The top of (2, 2) is the bottom of (1, 2), so the border now has a count of 2.
    field->cells().loadCell(1, 2);
    PlateObject* before = plates().objectOf(*plate);
    ASSERT_NE(before, nullptr);
    field->reset();
    // The reset removes objects immediately, with no update in between, so the old pointer must
    // not be used from here on.
    EXPECT_EQ(field->objectCount(), 0u);
    EXPECT_EQ(plates().objectOf(*plate), nullptr);
    EXPECT_TRUE(plates().borders.empty());
    EXPECT_EQ(plates().plateTiles.nodeCount(), 0u);
    field->cells().loadCell(1, 2);
    EXPECT_NE(plates().objectOf(*plate), nullptr) << "the first load after the reset";
    // A count kept through the reset would give 3 here, and the load above would have made no
    // object.
    EXPECT_EQ(plates().borders.count(2, 2, Side::Top), 1);
}

}  // namespace
}  // namespace match3
