/*
 * Covers what tiles share whatever their kind: the stack in a cell, protection, hit tags, queued
 * events and the errors of the base class. Recording tiles write what reaches them into a log, so
 * a refused hit or a dropped event shows as a line that is not there. A cell holds one tile per
 * layer, and a tile sits in one cell at a time; breaking either rule throws and changes nothing.
 * The start of a turn clears both protection and tags, which the tests use to go from one stage to
 * the next.
 */
#include "match3/engine/field/tile/Tile.h"

#include <gtest/gtest.h>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/tagging/Tagged.h"
#include "match3/engine/field/tile/EventTile.h"
#include "match3/engine/field/tile/TileRegistry.h"
#include "match3/engine/field/tile/TileSet.h"
#include "match3/engine/hit/HitFakes.h"
#include "match3/engine/hit/HitRig.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadObject.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Log = std::vector<std::string>;

TEST(TileSetTest, OrderFindDuplicateAndAsserts) {
    Log log;
    HitRig rig(1, 2);
    Field& f = rig.field;
    EngineCell& cell = rig.at(0, 0);
    for (int32_t layer : {Tile::LayerRoad, Tile::LayerBelt, Tile::LayerIce})
        cell.putTile(RecordingTile::Make(f, log, "T" + std::to_string(layer), layer));
    std::vector<int32_t> layers;
    // Walking from the top gives rising layer numbers, so the lowest layer number lies on top.
    for (Tile* t = cell.tiles.top; t; t = t->next)
        layers.push_back(t->getLayer());
    EXPECT_EQ(layers, (std::vector<int32_t>{0, 2, 5}));
    EXPECT_EQ(cell.tiles.find(3), nullptr);
    EXPECT_EQ(cell.tiles.find(2)->cell(), &cell);

    // Golden and grass share layer 4, so a cell can hold just one of the two.
    RecordingTile* golden = RecordingTile::Make(f, log, "golden", Tile::LayerGolden);
    cell.putTile(RecordingTile::Make(f, log, "grass", Tile::LayerGrass));
    try {
        cell.putTile(golden);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), "duplicate_tile");
        EXPECT_STREQ(e.what(), "Duplicate tile on layer 4");
    }
    EXPECT_EQ(static_cast<RecordingTile*>(cell.tiles.find(4))->name, "grass");
    // The refused tile was not bound to the cell, so it still belongs to the test and can go into
    // another cell below.
    EXPECT_EQ(golden->cell(), nullptr);
    try {
        rig.at(0, 1).tiles.extract(cell.tiles.top);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "tile must be in this cell");
    }
    try {
        rig.at(0, 1).putTile(cell.tiles.top);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "tile must not be in cell");
    }
    golden->putInto(rig.at(0, 1));
    try {
        golden->putInto(cell);
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_STREQ(e.what(), "must not be in cell");
    }
    golden->dispose();
    Tile* ice = cell.tiles.find(2);
    // Destroying a tile also unlinks it from the stack of its cell.
    ice->destroy();
    EXPECT_EQ(cell.tiles.find(2), nullptr);
}

TEST(TileSetTest, AnEmptyStackAnswers) {
    HitRig rig(1, 1);
    HitSource* hit = HitSource::Make(0, 0, 0, 0, nullptr);
    const TileSet& s = rig.at(0, 0).tiles;
    // With no tile to object, sight and cover growth pass, but a hit is refused because nothing is
    // there to take it.
    EXPECT_TRUE(s.canSeeThroughAll(rig.field));
    EXPECT_TRUE(s.willAcceptCoverGrow(rig.field));
    EXPECT_FALSE(s.willAcceptHit(rig.field, *hit));
    hit->dispose();
}

TEST(TileTest, ProtectionAndTags) {
    Log log;
    HitRig rig(1, 1);
    Field& f = rig.field;
    RecordingTile* tile = RecordingTile::Make(f, log, "T", 2);
    rig.at(0, 0).putTile(tile);
    HitSource* plain = HitSource::Make(HitSource::ID_MATCH, 0, 5, 0, nullptr);
    HitSource* destroy =
        HitSource::Make(HitSource::ID_DEBUG, 0, 0, HitSource::FLAG_DESTROY, nullptr);
    // The end time is not included: protected at 99, open at 100. This kind of protection gives
    // way to a destroying hit, whereas spawn protection holds against it too.
    tile->protect(f, 100);
    EXPECT_TRUE(tile->isProtectedAt(99, *plain));
    EXPECT_FALSE(tile->isProtectedAt(99, *destroy));
    EXPECT_FALSE(tile->isProtectedAt(100, *plain));
    tile->protectSpawn(f, 100);
    EXPECT_TRUE(tile->isProtectedAt(99, *destroy));
    EXPECT_FALSE(tile->isProtectedAt(100, *destroy));

    // Protection has to go before the hits below, or they would be refused for that reason and not
    // for their tag.
    tile->onTurnBegins(f);
    EXPECT_FALSE(tile->hasProtectionAt(0));
    // The hit lands and is logged, although the call returns false; tag 5 is kept from here on.
    EXPECT_TRUE(f.doSingleCellHit(&rig.at(0, 0), plain) == false);
    EXPECT_TRUE(Tagged::ContainsTag(tile->tagged, 5));
    f.doSingleCellHit(&rig.at(0, 0), plain);
    // The same hit object now ignores tags, so it gives the second log line while tag 5 is still
    // held.
    plain->flags = HitSource::FLAG_BYPASS_TAG;
    f.doSingleCellHit(&rig.at(0, 0), plain);
    EXPECT_EQ(log, (Log{"T:hit/0", "T:hit/0"})) << "the second hit with tag 5 is refused";
    tile->onTurnBegins(f);
    plain->flags = 0;
    f.doSingleCellHit(&rig.at(0, 0), plain);
    EXPECT_EQ(log.size(), 3u) << "taken again after the next turn begins";

    Tagged* given = Tagged::Add(nullptr, 9);
    tile->applyTags(given);
    EXPECT_TRUE(Tagged::ContainsTag(tile->tagged, 9));
    Tagged::Reset(given);
    plain->dispose();
    destroy->dispose();
}

TEST(TileTest, AQueuedEventNeverReachesADisposedOrReusedTile) {
    Log log;
    HitRig rig(1, 1);
    Field& f = rig.field;
    RecordingTile* first = RecordingTile::Make(f, log, "first", 2);
    rig.at(0, 0).putTile(first);
    // This queues an event for time 100 that is still waiting when the tile is destroyed.
    first->protect(f, 100);
    first->destroy();
    RecordingTile* second = RecordingTile::Make(f, log, "second", 2);
    // The test needs the same address: only then could the old event reach the new tile by
    // mistake.
    ASSERT_EQ(static_cast<Tile*>(second), static_cast<Tile*>(first)) << "the slot is reused";
    rig.at(0, 0).putTile(second);
    rig.runQueued(100);
    EXPECT_EQ(log, Log{});
    // An event of the tile's own must still arrive, which shows that the silence at 100 was not a
    // queue that delivers nothing.
    second->protect(f, 200);
    rig.runQueued(200);
    EXPECT_EQ(log, Log{"second:tick (event:protectionEnd)@200"});
}

TEST(TileTest, BaseErrorsAndRegistry) {
    Log log;
    HitRig rig(1, 1);
    RecordingTile* tile = RecordingTile::Make(rig.field, log, "T", 2);
    try {
        (void)tile->getID();
        FAIL();
    } catch (const EngineError& e) {
        EXPECT_EQ(e.code(), "tile_doesnt_have_id");
        EXPECT_STREQ(e.what(), "Tile doesn't have designated ID");
    }
    try {
        (void)tile->getDescription();
        FAIL();
    } catch (const kestrel::Error& e) {
        EXPECT_STREQ(e.what(), "not implemented");
    }
    tile->dispose();
    kestrel::ReadObject archive;
    // An empty object will do, since an unknown tile id gives null; the subchip registry throws in
    // the same case.
    archive.setSource(kestrel::JsonParser::parse("{}"));
    EXPECT_EQ(engine::TileRegistry::Make(rig.field, "sand", archive), nullptr);
    EXPECT_EQ(engine::TileRegistry::IceID, "ice");
}

}  // namespace
