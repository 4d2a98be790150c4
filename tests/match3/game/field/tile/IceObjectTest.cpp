// Ice on the ice renderer and its tint: the feature a cell's content gives, the tint shown only
// over the last layer, and ice switched out of the grid.
#include <gtest/gtest.h>

#include <string>

#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/resources/TilesetResources.h"
#include "match3/game/field/tile/IceObject.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilType.h"

namespace match3 {
namespace {

// The tilesets come before the renderers because members are built in declaration order and each
// renderer is handed its tileset. Road and jam use the same highlight tileset but separate
// renderers, so a test can tell which tint a cell has.
class IceObjectTest : public ::testing::Test {
protected:
    testing::AsciiBoard board{R"(
        . . . . . .
    )"};
    TilesetResources iceTiles{"Ice"};
    TilesetResources highlightTiles{"IceHighlight"};
    TileRenderer ice{nullptr, SortLayer::TileSmallIce, iceTiles, {}};
    TileRenderer road{nullptr, SortLayer::TileIceHighlight, highlightTiles, {}};
    TileRenderer jam{nullptr, SortLayer::TileIceHighlight, highlightTiles, {}};
};

// The feature is a single value, not a union of bits. The cases rank fossil lowest, then road,
// then golden or grass ground, then jam: a road over a fossil gives the road bit alone.
TEST_F(IceObjectTest, TheLaterContentWinsTheCellsFeature) {
    Field& f = board.field;
    Fossil* fossil = Fossil::Make(FossilType::Fossil_2x1, 0, 0, FossilRotation::Base);
    struct Case {
        const char* name;
        bool fossil;
        Tile* road;
        Tile* ground;
        Tile* jam;
        int32_t feature;
    };
    // Golden ground answers with `FeatureGrassBit` and grass with `FeaturePinkGrassBit`, so the
    // constants do not follow the tile class names. Each tile made here belongs to one case, while
    // the fossil is shared by several.
    const Case cases[] = {
        {"nothing", false, nullptr, nullptr, nullptr, 0},
        {"fossil", true, nullptr, nullptr, nullptr, IceObject::FeatureFossilBit},
        {"road over fossil", true, RoadTile::Make(f, RoadTile::MaskLeft), nullptr, nullptr,
         IceObject::FeatureRoadBit},
        {"golden over road", false, RoadTile::Make(f, RoadTile::MaskLeft),
         TileEngineGold::Make(f, 2), nullptr, IceObject::FeatureGrassBit},
        {"grass over road", true, RoadTile::Make(f, RoadTile::MaskLeft), TileEngineGrass::Make(f),
         nullptr, IceObject::FeaturePinkGrassBit},
        {"jam over golden", false, nullptr, TileEngineGold::Make(f, 0), TileEngineJam::Make(f),
         IceObject::FeatureJamBit},
        {"jam over fossil", true, nullptr, nullptr, TileEngineJam::Make(f),
         IceObject::FeatureJamBit},
    };
    for (const Case& c : cases) {
        EngineCell* cell = EngineCell::Make(3, 3);
        cell->fossilLink = c.fossil ? fossil : nullptr;
        for (Tile* tile : {c.road, c.ground, c.jam}) {
            if (tile != nullptr)
                cell->putTile(tile);
        }
        EXPECT_EQ(IceObject::FeaturesOf(*cell), c.feature) << c.name;
        // The shared fossil is unlinked before the cell goes, since later cases link it again; it
        // is disposed after the loop.
        cell->fossilLink = nullptr;
        for (Tile* tile : {c.road, c.ground, c.jam}) {
            if (tile != nullptr) {
                // The test disposes its tiles itself, so each is taken out of the cell first.
                cell->tiles.extract(tile);
                tile->dispose();
            }
        }
        cell->dispose();
    }
    fossil->dispose();
}

TEST_F(IceObjectTest, TwoLayersShowNoTintAndTheLastLayerShowsIt) {
    // Levels count from zero: level 1 is ice of two layers and level 0 is the last one.
    TileEngineIce* tile = TileEngineIce::Make(board.field, 1);
    IceObject* object = IceObject::Make(*tile, ice, 0, 2);
    EXPECT_EQ(object->getLevel(), 1);
    EXPECT_EQ(ice.getTile(0, 2)->getMaxLevel(), 1);
    EXPECT_EQ(object->iceView()->sortLayer(), SortLayer::TileBigIce);
    object->updateFeatures(IceObject::FeatureRoadBit, &road);
    // The tint's node is filed even while no tint shows; only its tile is off, so the two checks
    // are separate.
    ASSERT_NE(road.getTile(0, 2), nullptr);
    EXPECT_FALSE(road.getTile(0, 2)->hasTile()) << "two layers: no tint";
    object->decreaseLevel();
    // The same feature and renderer are passed again after the level fell from 1 to 0; an
    // unchanged feature must not keep the tint hidden.
    object->updateFeatures(IceObject::FeatureRoadBit, &road);
    EXPECT_TRUE(road.getTile(0, 2)->hasTile()) << "the last layer is tinted";
    // The view stays on the sort layer it had at level 1, although the ice is now at level 0.
    EXPECT_EQ(object->iceView()->sortLayer(), SortLayer::TileBigIce);
    // The cell's content changes to jam: the road tint goes, the jam tint comes.
    object->updateFeatures(IceObject::FeatureJamBit, &jam);
    // The old tint must go in the same call that brings the new one, or the cell would carry both.
    EXPECT_FALSE(road.getTile(0, 2)->hasTile());
    EXPECT_TRUE(jam.getTile(0, 2)->hasTile());
    object->dispose();
    // These reads rely on the nodes still being filed after the object is gone; just their tiles
    // are off.
    EXPECT_FALSE(ice.getTile(0, 2)->hasTile());
    EXPECT_FALSE(jam.getTile(0, 2)->hasTile());
    tile->dispose();
}

TEST_F(IceObjectTest, IceSwitchedOffLeavesTheSurfaceAndTheTintAndDrawsAlone) {
    TileEngineIce* tile = TileEngineIce::Make(board.field, 0);
    IceObject* object = IceObject::Make(*tile, ice, 0, 1);
    object->updateFeatures(IceObject::FeatureJamBit, &jam);
    EXPECT_TRUE(jam.getTile(0, 1)->hasTile());
    // One call takes the tile off both the ice and the jam renderer, and the view then has to draw
    // as an isolated tile.
    object->setTileStatus(false);
    EXPECT_FALSE(ice.getTile(0, 1)->hasTile());
    EXPECT_FALSE(jam.getTile(0, 1)->hasTile());
    EXPECT_TRUE(object->iceView()->isolatedTile());
    // The clone must carry both the isolated flag and the cell's row and column. It is a view of
    // its own and is disposed separately.
    auto* pickup = static_cast<TileViewIce*>(object->iceView()->clone());
    EXPECT_TRUE(pickup->isolatedTile());
    EXPECT_EQ(pickup->info.row, 0);
    EXPECT_EQ(pickup->info.column, 1);
    pickup->dispose();
    // No `updateFeatures` call follows, so the object has to remember its feature and tint
    // renderer while switched off for the jam tint to return.
    object->setTileStatus(true);
    EXPECT_TRUE(ice.getTile(0, 1)->hasTile());
    EXPECT_TRUE(jam.getTile(0, 1)->hasTile());
    // The object was made on `tile`, so it is disposed before it.
    object->dispose();
    tile->dispose();
}

}  // namespace
}  // namespace match3
