// The ground fixture levels played through the field: the ground kinds are made and drawn, and
// the bad one (a belt whose two directions are equal) plays and draws without failing; gum
// joins its neighbours; belt arrows fade only where the belt does not go on.
#include <gtest/gtest.h>

#include <string>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/tile/GroundRenderers.h"
#include "match3/game/field/tile/GumObject.h"
#include "match3/game/field/tile/TileViewBelt.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

TEST(GroundLevelTest, TheGroundLevelsLoadAndDraw) {
    for (const char* level : {"views-ground", "views-ground-bad"}) {
        SCOPED_TRACE(level);
        testsupport::FieldHarness harness;
        harness.start();
        harness.loadGame(std::string(GEMVALE_TEST_DATA "/levels/") + level + ".match3");
        for (int frame = 0; frame < 3; ++frame)
            harness.step(1.0 / 60);
        harness.draw(0, 0);
        GameField& field = harness.field();
        EXPECT_GT(field.ground().goldenTiles.tiledCount(), 0u);
        EXPECT_GT(field.ground().iceTiles.tiledCount(), 0u);
        EXPECT_GT(field.plates.plateTiles.nodeCount(), 0u);
        EXPECT_GT(field.plates.triplePlateTiles.nodeCount(), 0u);
        EXPECT_GT(field.plates.plateSolidTiles.nodeCount(), 0u);
    }
}

// Gum at (5, 0), (5, 1), (6, 0), (6, 1) and (5, 3): each pair of neighbours is joined once,
// by the upper or the left cell; a destroyed gum tile joins nothing.
TEST(GroundLevelTest, GumJoinsItsLowerAndRightNeighboursOnly) {
    testsupport::FieldHarness harness;
    harness.start();
    harness.loadGame(GEMVALE_TEST_DATA "/levels/views-ground.match3");
    harness.step(1.0 / 60);
    GameField& field = harness.field();
    const auto gum = [&](int32_t row, int32_t column) -> GumObject* {
        EngineCell* cell = field.cells().getVisibleCell(row, column);
        Tile* tile = cell != nullptr ? cell->tiles.find(Tile::LayerGum) : nullptr;
        return tile != nullptr ? dynamic_cast<GumObject*>(field.cells().getObjectMapping(*tile))
                               : nullptr;
    };
    struct Case {
        int32_t row, column;
        bool down, right;
    };
    const Case cases[] = {
        {5, 0, true, true},   {5, 1, true, false},  {6, 0, false, true},
        {6, 1, false, false}, {5, 3, false, false},
    };
    for (const Case& c : cases) {
        GumObject* object = gum(c.row, c.column);
        ASSERT_NE(object, nullptr) << c.row << "x" << c.column;
        object->updateTile(c.row, c.column);
        EXPECT_EQ(object->connectors()->has_down(), c.down) << c.row << "x" << c.column;
        EXPECT_EQ(object->connectors()->has_right(), c.right) << c.row << "x" << c.column;
    }
    auto* below =
        static_cast<TileEngineGum*>(field.cells().getVisibleCell(6, 0)->tiles.find(Tile::LayerGum));
    below->destroyed = true;
    gum(5, 0)->updateTile(5, 0);
    EXPECT_FALSE(gum(5, 0)->connectors()->has_down()) << "no connector to a destroyed gum";
    below->destroyed = false;
}

// The loop (5, 5) to (6, 5) fades nowhere; the line along row 7 fades in at (7, 5) and runs on
// through the portal pair from the right of (7, 8) into the left of (8, 5), neither of which has
// a belt beside it; the line along row 8 fades out at (8, 8).
TEST(GroundLevelTest, BeltArrowsFadeOnlyWhereNeitherABeltNorAPortalPairGoesOn) {
    testsupport::FieldHarness harness;
    harness.start();
    harness.loadGame(GEMVALE_TEST_DATA "/levels/views-ground.match3");
    harness.step(1.0 / 60);
    GameField& field = harness.field();
    struct Case {
        int32_t row, column, startA, endA;
    };
    const Case cases[] = {
        {5, 5, 1, 1}, {5, 6, 1, 1}, {6, 6, 1, 1}, {6, 5, 1, 1}, {7, 5, 0, 1},
        {7, 6, 1, 1}, {7, 8, 1, 1}, {8, 5, 1, 1}, {8, 7, 1, 1}, {8, 8, 1, 0},
    };
    for (const Case& c : cases) {
        EngineCell* cell = field.cells().getVisibleCell(c.row, c.column);
        ASSERT_NE(cell, nullptr) << c.row << "x" << c.column;
        const auto* belt = dynamic_cast<const BeltTile*>(cell->tiles.find(Tile::LayerBelt));
        ASSERT_NE(belt, nullptr) << c.row << "x" << c.column;
        TileViewBeltArrows* arrows = TileViewBeltArrows::Make(belt->dir_from, belt->dir_to);
        arrows->updateTile(field, c.row, c.column);
        EXPECT_EQ(arrows->start_a(), c.startA) << c.row << "x" << c.column;
        EXPECT_EQ(arrows->end_a(), c.endA) << c.row << "x" << c.column;
        arrows->dispose();
    }
}

}  // namespace
}  // namespace match3
