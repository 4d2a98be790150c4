/*
 * Checks grass, belts and roads, the tiles that mostly shape how other things move or grow. Hits
 * remove grass and stop its growth, but pass by belts and roads to whatever shares the cell. Belts
 * and grass take their marks from the active frame at the start of a turn, and a road answers from
 * its side mask whether it can be left or entered. The snapshot tests write a tile, make it again
 * and then let it read its remaining keys from the same reader.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/tile/BeltTile.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileRegistry.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Side.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

TEST(TileWayKindsTest, AMatchOverGrassRemovesItWithOneLayerEventAndStopsGrassGrowth) {
    PieceRig rig;
    // Both kinds of growth are allowed first, so the checks below show that the hit stops grass
    // and leaves gum alone.
    rig.field.allowGrowth();
    rig.cell(0, 0).putTile(TileEngineGrass::Make(rig.field));
    EXPECT_FALSE(rig.cell(0, 0).tiles.canSeeThroughAll(rig.field));
    rig.hit(0, 0, HitSource::ID_MATCH, 1);
    // Unlike ice or gum, grass counts a layer goal and no tile_destroyed goal, though the listener
    // still hears that the tile is gone.
    EXPECT_EQ(rig.transcript(),
              (Lines{"goal tile_layer_destroyed grass", "56 onTileDestroyed(Tile#1)"}));
    EXPECT_EQ(rig.cell(0, 0).tiles.top, nullptr);
    EXPECT_FALSE(rig.field.canGrassGrow());
    EXPECT_TRUE(rig.field.canGumGrow()) << "only grass stops";
}

TEST(TileWayKindsTest, AHitOnABeltCellReachesTheIceBelowAndNeverTheBelt) {
    PieceRig rig;
    BeltTile* belt = BeltTile::Make(rig.field, 2, 0);
    rig.cell(0, 0).putTile(belt);
    rig.cell(0, 0).putTile(TileEngineIce::Make(rig.field, 0));
    // Ice of level 0 goes at the first hit. The second one, with its own tag and the strongest
    // flags used here, then finds only the belt and must leave it in place.
    for (int32_t flags : {0, HitSource::FLAG_DESTROY | HitSource::FLAG_BYPASS_PROTECTION})
        rig.hit(0, 0, HitSource::ID_DEBUG, 1 + flags, flags);
    EXPECT_EQ(rig.cell(0, 0).tiles.top, belt);
    EXPECT_EQ(belt->next, nullptr);
    EXPECT_EQ(rig.goals.texts(),
              (Lines{"goal tile_layer_destroyed ice", "goal tile_destroyed ice"}));
    // With the ice gone the belt is alone in the cell, so both refusals come from the belt.
    EXPECT_EQ(rig.cell(0, 0).willAcceptChocolate(rig.field), EngineCell::CHOCOLATE_REJECT);
    EXPECT_TRUE(rig.cell(0, 0).tiles.willAcceptCoverGrow(rig.field) == false);
}

TEST(TileWayKindsTest, BeltsAndRoadsKeepNoFossilCoveredAndLetJamAndSightThrough) {
    PieceRig rig;
    rig.cell(0, 0).putTile(BeltTile::Make(rig.field, 0, 2));
    rig.cell(0, 0).putTile(RoadTile::Make(rig.field, 5));
    EXPECT_FALSE(rig.cell(0, 0).isCoveringFossil(rig.field));
    EXPECT_TRUE(rig.cell(0, 0).tiles.canSeeThroughAll(rig.field));
    // The loop checks both tiles one by one, because a check on the whole stack would not tell
    // which of them failed.
    for (Tile* t = rig.cell(0, 0).tiles.top; t; t = t->next) {
        EXPECT_TRUE(t->isTransparentForJam()) << t->getID();
        EXPECT_TRUE(t->canActThrough(rig.field)) << t->getID();
        EXPECT_FALSE(t->willAcceptJam()) << t->getID();
        // Zero levels means there is nothing for a hit to take, which fits the empty transcript at
        // the end.
        EXPECT_EQ(t->getLevels(), 0) << t->getID();
    }
    rig.hit(0, 0, HitSource::ID_MATCH, 1);
    EXPECT_TRUE(rig.transcript().empty());
}

TEST(TileWayKindsTest, BeltsAndGrassAreMarkedByTheActivityOfTheirCell) {
    PieceRig rig(1, 2);
    BeltTile* inside = BeltTile::Make(rig.field, 2, 0);
    BeltTile* outside = BeltTile::Make(rig.field, 2, 0);
    TileEngineGrass* grass = TileEngineGrass::Make(rig.field);
    rig.cell(0, 0).putTile(inside);
    rig.cell(0, 0).putTile(grass);
    rig.cell(0, 1).putTile(outside);
    // Both belts start as moved, so the test can tell that the turn start resets this flag in and
    // out of the frame, while will_move is set only inside it.
    inside->moved = outside->moved = true;
    // Only cell (0, 0) is in the frame; the belt in column 1 is inactive.
    rig.field.setActiveFrame(0, 0, 0, 0);
    rig.cell(0, 0).tiles.onTurnBegins(rig.field);
    rig.cell(0, 1).tiles.onTurnBegins(rig.field);
    EXPECT_TRUE(inside->will_move);
    EXPECT_FALSE(inside->moved);
    EXPECT_FALSE(outside->will_move);
    EXPECT_FALSE(outside->moved);
    EXPECT_TRUE(grass->marked);
    // The mark lasts until the sync, which clears it again.
    grass->onSyncToField(rig.field);
    EXPECT_FALSE(grass->marked);
}

TEST(TileWayKindsTest, ARoadWalksThroughTheSidesOfItsMask) {
    PieceRig rig;
    // Diagonal sides have no bit in this mask, so they are refused even though the road is open to
    // the left and right.
    RoadTile* road = RoadTile::Make(rig.field, RoadTile::MaskLeft | RoadTile::MaskRight);
    EXPECT_TRUE(road->hasWalkTo(Side::Left));
    EXPECT_TRUE(road->hasWalkTo(Side::Right));
    EXPECT_FALSE(road->hasWalkTo(Side::Top));
    EXPECT_FALSE(road->hasWalkTo(Side::Bottom));
    EXPECT_FALSE(road->hasWalkTo(Side::LeftTop));
    EXPECT_TRUE(road->hasWalkFrom(Side::Right));
    EXPECT_TRUE(road->hasWalkFrom(Side::Left));
    EXPECT_FALSE(road->hasWalkFrom(Side::Bottom));
    EXPECT_FALSE(road->hasWalkFrom(Side::RightBottom));
    // hasWalkFrom takes the direction of the walk, not the side that is crossed. A left and right
    // mask cannot show the difference, since it gives the same answers both ways; a mask with only
    // the top can, because a walk to the bottom enters there.
    RoadTile* down = RoadTile::Make(rig.field, RoadTile::MaskTop);
    EXPECT_TRUE(down->hasWalkFrom(Side::Bottom)) << "moving down enters through the top";
    EXPECT_FALSE(down->hasWalkFrom(Side::Top));
    road->dispose();
    down->dispose();
}

// The expected texts below are compared character by character, so the order of the keys, the tabs
// and the line breaks all matter.
std::string savedKeys(const Tile& tile) {
    kestrel::ByteArray bytes;
    kestrel::StorePrettyJSON json;
    json.begin(bytes);
    tile.save(json);
    json.finalize();
    return bytes.toString();
}

// Writes the tile as the snapshot does and reads it back through the registry and `read`.
Tile* roundTrip(PieceRig& rig, const Tile& tile, Tile* (*make)(Field&, kestrel::IRead&) = nullptr) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeStringID("id", tile.getID());
    tile.save(store);
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    const std::string id = reader.readString("id", std::string()).value_or("");
    Tile* back = make ? make(rig.field, reader) : engine::TileRegistry::Make(rig.field, id, reader);
    // The registry may return null. Otherwise the new tile continues on the same reader, so the
    // reader must not be finalized before this.
    if (back)
        back->read(rig.engine, reader);
    reader.finalize();
    return back;
}

TEST(TileWayKindsTest, RoadSnapshotsWriteBuiltOnlyWhenBroken) {
    PieceRig rig;
    for (bool built : {true, false}) {
        RoadTile* road = RoadTile::Make(rig.field, 9);
        // A built road leaves the key out, so reading has to fall back to true; only false is
        // written. For mask 9 that gives one key when built and two when broken.
        road->built = built;
        EXPECT_EQ(savedKeys(*road),
                  built ? "{\n\t\"mask\":9\n}" : "{\n\t\"mask\":9,\n\t\"built\":false\n}");
        auto* back = dynamic_cast<RoadTile*>(roundTrip(rig, *road));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->mask, 9);
        EXPECT_EQ(back->built, built);
        back->dispose();
        road->dispose();
    }
}

TEST(TileWayKindsTest, BeltAndGrassSnapshotsRoundTrip) {
    PieceRig rig;
    BeltTile* belt = BeltTile::Make(rig.field, 2, 0);
    EXPECT_EQ(savedKeys(*belt), "{\n\t\"dir_from\":2,\n\t\"dir_to\":0\n}");
    // The first pass goes through the belt's own reading function, the one after it through the
    // registry, and both must restore the same two directions.
    auto* back = dynamic_cast<BeltTile*>(roundTrip(
        rig, *belt, [](Field& f, kestrel::IRead& r) -> Tile* { return BeltTile::Read(f, r); }));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->dir_from, 2);
    EXPECT_EQ(back->dir_to, 0);
    back->dispose();
    // The registry rebuilds belts from engine snapshots too.
    auto* registered = dynamic_cast<BeltTile*>(roundTrip(rig, *belt));
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->dir_from, 2);
    EXPECT_EQ(registered->dir_to, 0);
    registered->dispose();
    belt->dispose();
    TileEngineGrass* grass = TileEngineGrass::Make(rig.field);
    // Grass has no keys of its own, so its id alone is enough to build it again.
    EXPECT_EQ(savedKeys(*grass), "{\n}");
    Tile* grassBack = roundTrip(rig, *grass);
    ASSERT_NE(dynamic_cast<TileEngineGrass*>(grassBack), nullptr);
    grassBack->dispose();
    grass->dispose();
}

}  // namespace
