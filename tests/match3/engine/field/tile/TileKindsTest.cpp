/*
 * Hits ice, gold, gum and jam tiles on a small board and checks what is left, which goals are
 * counted and what the listener hears. The fourth argument of rig.hit is the tag of the blast, and
 * a tile takes a given tag once, so the tests change the number whenever a further hit should
 * land. Some tests swap in a listener that reads the tile during the call, since the tile may be
 * gone afterwards. The last part saves each kind and builds it again through the registry.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/field/tile/TileRegistry.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// Works on row 0 and returns the tile with its own type, so a test can place it and keep reading
// its fields in one line.
template <class Kind>
Kind* tileIn(PieceRig& rig, int32_t column, Kind* tile) {
    rig.cell(0, column).putTile(tile);
    return tile;
}

TEST(TileKindsTest, IceOfLevelOneLosesALevelThenGoesAtTheNextBlast) {
    PieceRig rig;
    TileEngineIce* ice = tileIn(rig, 0, TileEngineIce::Make(rig.field, 1));
    EXPECT_FALSE(ice->canSeeThrough(rig.field)) << "hides what lies under it";
    rig.hit(0, 0, HitSource::ID_MATCH, 1);
    EXPECT_EQ(ice->level, 0);
    EXPECT_TRUE(ice->canSeeThrough(rig.field));
    rig.hit(0, 0, HitSource::ID_MATCH, 1);
    EXPECT_EQ(rig.cell(0, 0).tiles.top, ice) << "the same blast again takes nothing";
    // A new tag lets this hit land: level 1 went to 0 at tag 1, the repeat of tag 1 was refused,
    // and tag 2 now removes the tile at level 0.
    rig.hit(0, 0, HitSource::ID_MATCH, 2);
    EXPECT_EQ(rig.transcript(), (Lines{"goal tile_layer_destroyed ice",
                                       "55 onTileLevelDestroyed(EngineCell#1, Tile#1)",
                                       "goal tile_layer_destroyed ice", "goal tile_destroyed ice",
                                       "56 onTileDestroyed(Tile#1)"}));
    EXPECT_EQ(rig.cell(0, 0).tiles.top, nullptr);
}

// Seen by the listener: the level a levelled tile has when the listener hears of it.
class LevelProbe : public RecordingListener {
public:
    void onTileLevelDestroyed(EngineCell* cell, Tile* tile) override {
        // getLevels counts the bottom level as well, so a tile at level 1 answers 2 and the
        // subtraction gives the level itself.
        levels.push_back(tile->getLevels() - 1);
        // The base class still has to record the call, or lines() would miss it.
        RecordingListener::onTileLevelDestroyed(cell, tile);
    }
    void onTileDestroyed(Tile* tile) override {
        // The flag is read while the call runs, which shows whether gum was marked before the
        // report and not after it.
        if (auto* gum = dynamic_cast<TileEngineGum*>(tile))
            gumDestroyed.push_back(gum->destroyed);
        else
            levels.push_back(tile->getLevels() - 1);
        RecordingListener::onTileDestroyed(tile);
    }
    std::vector<int32_t> levels;
    std::vector<bool> gumDestroyed;
};

TEST(TileKindsTest, TheListenerSeesTheLevelLeftAndADestroyingHitTakesEveryLevel) {
    PieceRig rig;
    LevelProbe probe;
    rig.engine.setListener(&probe);
    tileIn(rig, 0, TileEngineGold::Make(rig.field, 2));
    rig.hit(0, 0, HitSource::ID_MATCH, 1);
    tileIn(rig, 1, TileEngineIce::Make(rig.field, 1));
    // Ice of level 1 has two levels to lose, so this single hit gives two layer goals and one
    // destroyed goal, but no level report.
    rig.hit(0, 1, HitSource::ID_DEBUG, 2, HitSource::FLAG_DESTROY);
    EXPECT_EQ(probe.levels, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(probe.lines(), (Lines{"55 onTileLevelDestroyed(EngineCell#1, Tile#1)",
                                    "56 onTileDestroyed(Tile#2)"}))
        << "no level report on the destroying hit";
    EXPECT_EQ(rig.goals.texts(),
              (Lines{"goal tile_layer_destroyed gold", "goal tile_layer_destroyed ice",
                     "goal tile_layer_destroyed ice", "goal tile_destroyed ice"}));
    EXPECT_EQ(rig.cell(0, 1).tiles.top, nullptr);
    // The probe is declared after the rig and so is destroyed first; the rig's own listener must
    // be back before that, or the engine would keep a dangling pointer.
    rig.engine.setListener(&rig.listener);
}

TEST(TileKindsTest, TheGoldenTileAlwaysHidesAndCountsItsLevelsForTheGoldenGenerator) {
    PieceRig rig;
    TileEngineGold* gold = TileEngineGold::Make(rig.field, 1);
    TileEngineGold* flat = TileEngineGold::Make(rig.field, 0);
    TileEngineIce* ice = TileEngineIce::Make(rig.field, 1);
    // The count is the level plus one: level 1 gives 2 and level 0 gives 1, while a generator of
    // another type gets 0.
    EXPECT_EQ(gold->countForGenerator(SpecialGeneratorType::GoldTile), 2);
    EXPECT_EQ(flat->countForGenerator(SpecialGeneratorType::GoldTile), 1);
    EXPECT_EQ(gold->countForGenerator(SpecialGeneratorType::Stone), 0);
    EXPECT_EQ(ice->countForGenerator(SpecialGeneratorType::GoldTile), 0);
    EXPECT_FALSE(flat->canSeeThrough(rig.field));
    EXPECT_EQ(gold->getDescription(), "gold");
    EXPECT_EQ(gold->getID(), "golden");
    // These tiles were never put into a cell, so the test has to dispose of them itself.
    gold->dispose();
    flat->dispose();
    ice->dispose();
}

TEST(TileKindsTest, ASpawnProtectedGoldenTileRefusesEvenADestroyingHitUntilItsEnd) {
    PieceRig rig;
    TileEngineGold* gold = tileIn(rig, 0, TileEngineGold::Make(rig.field, 0));
    // Protection runs up to 200, so the destroying hit at 100 is refused while the plain match at
    // 201 lands.
    gold->protectSpawn(rig.field, 200);
    rig.at(100, [&] { rig.hit(0, 0, HitSource::ID_DEBUG, 1, HitSource::FLAG_DESTROY); });
    rig.at(201, [&] {
        EXPECT_EQ(rig.cell(0, 0).tiles.top, gold);
        // The tag differs from the one used at 100, so the outcome rests on the protection alone.
        rig.hit(0, 0, HitSource::ID_MATCH, 2);
    });
    rig.runUntil(202);
    EXPECT_EQ(rig.cell(0, 0).tiles.top, nullptr);
    EXPECT_EQ(rig.goals.texts(),
              (Lines{"goal tile_layer_destroyed gold", "goal tile_destroyed gold"}));
}

TEST(TileKindsTest, GumGoesAtItsFirstHitMarkedDestroyedBeforeTheReportAndStopsGumGrowth) {
    PieceRig rig;
    LevelProbe probe;
    rig.engine.setListener(&probe);
    // Growth is switched on first, so that the false answer below can only come from the hit.
    rig.field.allowGrowth();
    tileIn(rig, 0, TileEngineGum::Make(rig.field));
    rig.hit(0, 0, HitSource::ID_MATCH, 1);
    EXPECT_EQ(probe.gumDestroyed, std::vector<bool>{true});
    EXPECT_FALSE(rig.field.canGumGrow());
    EXPECT_EQ(rig.cell(0, 0).tiles.top, nullptr);
    EXPECT_EQ(rig.goals.texts(),
              (Lines{"goal tile_layer_destroyed gum", "goal tile_destroyed gum"}));
    rig.engine.setListener(&rig.listener);
}

TEST(TileKindsTest, GumIsMarkedByTheActivityOfItsCell) {
    PieceRig rig(1, 2);
    TileEngineGum* inside = tileIn(rig, 0, TileEngineGum::Make(rig.field));
    TileEngineGum* outside = tileIn(rig, 1, TileEngineGum::Make(rig.field));
    // The frame spans just cell (0, 0), which leaves the gum in column 1 outside the active area.
    rig.field.setActiveFrame(0, 0, 0, 0);
    rig.cell(0, 0).tiles.onTurnBegins(rig.field);
    rig.cell(0, 1).tiles.onTurnBegins(rig.field);
    EXPECT_TRUE(inside->marked);
    EXPECT_FALSE(outside->marked);
    TileEngineGum* loose = TileEngineGum::Make(rig.field);
    // Gum looks at its cell to decide on the mark, so it has to cope with having none.
    loose->onPreMove(rig.field);
    EXPECT_FALSE(loose->marked) << "no cell";
    loose->dispose();
}

TEST(TileKindsTest, JamIsUntouchedByEveryHitAndKeepsNoFossilCovered) {
    PieceRig rig;
    TileEngineJam* jam = tileIn(rig, 0, TileEngineJam::Make(rig.field));
    for (int32_t flags :
         {0, HitSource::FLAG_DESTROY, HitSource::FLAG_DESTROY | HitSource::FLAG_BYPASS_PROTECTION})
        rig.hit(0, 0, HitSource::ID_DEBUG, 1 + flags, flags);
    EXPECT_EQ(rig.cell(0, 0).tiles.top, jam);
    EXPECT_TRUE(rig.transcript().empty());
    EXPECT_FALSE(rig.cell(0, 0).isCoveringFossil(rig.field));
    EXPECT_TRUE(jam->canSeeThrough(rig.field));
    // Ice of level 0 serves as the contrast: it can be seen through, yet it still keeps a fossil
    // covered.
    tileIn(rig, 1, TileEngineIce::Make(rig.field, 0));
    EXPECT_TRUE(rig.cell(0, 1).isCoveringFossil(rig.field));
}

TEST(TileKindsTest, AJamHitSpreadsJamIntoACellWithoutJamAndTheCellBecomesASource) {
    PieceRig rig;
    EXPECT_EQ(rig.field.getHitFlags(&rig.cell(0, 1)) & HitSource::FLAG_JAM, 0);
    rig.hit(0, 1, HitSource::ID_MATCH, 1, HitSource::FLAG_JAM);
    // The tag is new, so what stops a second jam tile and a second goal is the jam already lying
    // there.
    rig.hit(0, 1, HitSource::ID_MATCH, 2, HitSource::FLAG_JAM);
    ASSERT_NE(rig.cell(0, 1).tiles.find(Tile::LayerJam), nullptr);
    EXPECT_EQ(rig.transcript(),
              (Lines{"95 onJamFlows(EngineCell#1, TileEngineJam#1, false)", "goal jam_flows jam"}))
        << "the second jam hit finds jam there";
    EXPECT_NE(rig.field.getHitFlags(&rig.cell(0, 1)) & HitSource::FLAG_JAM, 0);
}

// Writes the tile as the snapshot does ("id", then its keys) and reads it back.
Tile* roundTrip(PieceRig& rig, const Tile& tile) {
    kestrel::ByteArray buffer;
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    // The id goes first because the reader needs it to choose the kind; the registry then takes
    // the remaining keys from the same reader.
    store.storeStringID("id", tile.getID());
    tile.save(store);
    store.finalize();
    buffer.setPosition(0);
    kestrel::ReadBinaryArchive reader;
    reader.setData(buffer);
    const std::string id = reader.readString("id", std::string()).value_or("");
    Tile* back = engine::TileRegistry::Make(rig.field, id, reader);
    reader.finalize();
    return back;
}

// Gives only the keys that the tile writes itself; the id is stored by the caller and does not
// show up here.
std::string savedKeys(const Tile& tile) {
    kestrel::ByteArray bytes;
    kestrel::StorePrettyJSON json;
    json.begin(bytes);
    tile.save(json);
    json.finalize();
    return bytes.toString();
}

TEST(TileKindsTest, SnapshotRecordsRoundTripAndLevelZeroWritesNoLevel) {
    PieceRig rig;
    Tile* tiles[] = {TileEngineIce::Make(rig.field, 0),  TileEngineIce::Make(rig.field, 3),
                     TileEngineGold::Make(rig.field, 0), TileEngineGold::Make(rig.field, 1),
                     TileEngineJam::Make(rig.field),     TileEngineGum::Make(rig.field)};
    for (Tile* tile : tiles) {
        Tile* back = roundTrip(rig, *tile);
        ASSERT_NE(back, nullptr) << tile->getID();
        EXPECT_EQ(back->getID(), tile->getID());
        EXPECT_EQ(back->getLevels(), tile->getLevels()) << tile->getID();
        // Ice of level 3 has four levels and writes the key, while ice of level 0 has one and
        // leaves it out. Gum is excluded by its id because it writes no level in any case. The
        // keys are taken from the tile read back, so a level lost in reading shows up here as
        // well.
        EXPECT_EQ(savedKeys(*back).find("level") != std::string::npos,
                  tile->getLevels() > 1 && tile->getID() != "gum")
            << savedKeys(*back);
        back->dispose();
        tile->dispose();
    }
}

}  // namespace
