/*
 * Checks the reading and storing of tiles, the errors for bad ones, and the linked list that
 * TileTemplateSet keeps. A TileTemplate points to a shared TileType, which gives its layer, and
 * the set links templates through their next field in ascending layer order, with one per layer.
 * The tests compare types by address, so they depend on the registry returning the same object for
 * the same kind. Templates that are not in a set are disposed by the test.
 */
#include "match3/level/tile/TileTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "match3/level/LevelErrors.h"
#include "match3/level/LevelTestIO.h"
#include "match3/level/TileLayer.h"
#include "match3/level/tile/TileBelt.h"
#include "match3/level/tile/TileGrass.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileRoad.h"
#include "match3/level/tile/TileTemplateSet.h"
#include "match3/level/tile/TileType.h"

namespace match3 {
namespace {

using testing_io::JsonRead;
using testing_io::storedJson;

TileTemplate* readTile(const std::string& json) {
    JsonRead in(json);
    return TileTemplate::Read(in.reader);
}

struct TileCase {
    const char* stored;
    const char* storedBack;
    int32_t layer;
};

// Several cases store back something other than they read. A belt with no sides becomes from 0 to
// 1, gum loses its level, and ice with no level gets 0. Road mask 37, which is 32 + 5, comes back
// as 5, while 21, which is 16 + 5, is kept whole.
TEST(TileTemplateTest, StoredTilesReadAsTheirKindsAndStoreBack) {
    const TileCase cases[] = {
        {R"({"id":"belt","from":2,"to":0})", R"({"id":"belt","from":2,"to":0})", TileLayer::Belt},
        {R"({"id":"belt"})", R"({"id":"belt","from":0,"to":1})", TileLayer::Belt},
        {R"({"id":"belt","from":3,"to":3})", R"({"id":"belt","from":3,"to":3})", TileLayer::Belt},
        {R"({"id":"gum","level":1})", R"({"id":"gum"})", TileLayer::Gum},
        {R"({"id":"ice","level":1})", R"({"id":"ice","level":1})", TileLayer::Ice},
        {R"({"id":"ice"})", R"({"id":"ice","level":0})", TileLayer::Ice},
        {R"({"id":"golden","level":1})", R"({"id":"golden","level":1})", TileLayer::Golden},
        {R"({"id":"grass"})", R"({"id":"grass"})", TileLayer::Golden},
        {R"({"id":"road","mask":21})", R"({"id":"road","mask":21})", TileLayer::Road},
        {R"({"id":"road","mask":37})", R"({"id":"road","mask":5})", TileLayer::Road},
        {R"({"id":"road"})", R"({"id":"road","mask":0})", TileLayer::Road},
        {R"({"id":"jam"})", R"({"id":"jam"})", TileLayer::Jam},
    };
    for (const TileCase& c : cases) {
        SCOPED_TRACE(c.stored);
        TileTemplate* t = readTile(c.stored);
        // The same text is read twice to show that two templates share one type object.
        TileTemplate* again = readTile(c.stored);
        EXPECT_EQ(t->type, again->type);
        EXPECT_EQ(t->type->getLayer(), c.layer);
        EXPECT_EQ(storedJson([&](kestrel::IStore& s) { t->store(s); }), c.storedBack);
        t->dispose();
        again->dispose();
    }
    // The static_cast is unchecked and holds only because Road returns a TileRoad.
    const auto& road = static_cast<const TileRoad&>(TileRegistry::Road(5, true));
    EXPECT_EQ(road.mask(), 5);
    EXPECT_TRUE(road.built());
    const TileBelt& belt = TileBelt::Get(TileBelt::DIR_LEFT, TileBelt::DIR_UP);
    EXPECT_EQ(belt.from_side(), 2);
    EXPECT_EQ(belt.to_side(), 3);
}

// This id is accepted without an error but yields null, so callers of Read must expect null.
// TileTemplateSet::put takes null and does nothing.
TEST(TileTemplateTest, JamReceiverReadsAsNoTile) {
    EXPECT_EQ(readTile(R"({"id":"jam_receiver"})"), nullptr);
}

// Runs f and expects an error of type E with this code and message. An exception that is not an E
// passes through the catch and fails the test by itself.
template <class E>
void expectError(const std::function<void()>& f, const char* code, const char* message) {
    try {
        f();
        ADD_FAILURE() << "no error for " << message;
    } catch (const E& e) {
        EXPECT_EQ(e.code(), code);
        EXPECT_STREQ(e.what(), message);
    }
}

TEST(TileTemplateTest, BadTilesFailWithTheirCodesAndMessages) {
    expectError<LevelParseError>([] { readTile(R"({"id":"lava"})"); }, "invalid_tile_id",
                                 "invalid tile id 'lava'");
    expectError<LevelParseError>([] { readTile("{}"); }, "invalid_tile_id",
                                 "invalid tile id 'null'");
    expectError<LevelDataError>([] { readTile(R"({"id":"ice","level":2})"); },
                                "invalid_ice_tile_level", "invalid ice tile level 2");
    expectError<LevelDataError>([] { readTile(R"({"id":"golden","level":-1})"); },
                                "invalid_golden_tile_level", "invalid golden tile level -1");
    // One side is given and the other takes its default, which is why the messages read "from 4 to
    // 1" and "from 0 to -1".
    expectError<LevelDataError>([] { readTile(R"({"id":"belt","from":4})"); }, "invalid_belt_tile",
                                "invalid belt tile from 4 to 1");
    expectError<LevelDataError>([] { readTile(R"({"id":"belt","to":-1})"); }, "invalid_belt_tile",
                                "invalid belt tile from 0 to -1");
    // The road factories are called directly because they refuse a bad mask, whereas reading cuts
    // an oversized one down, as with 37 above.
    expectError<LevelDataError>([] { TileRoad::GetBuilt(16); }, "invalid_road_tile",
                                "invalid road tile mask 16");
    expectError<LevelDataError>([] { TileRoad::GetBroken(-1); }, "invalid_road_tile",
                                "invalid road tile mask -1");
}

// Walks the set's list from top through next, so the result shows both the content and the link
// order.
std::vector<const TileType*> kinds(const TileTemplateSet& set) {
    std::vector<const TileType*> out;
    for (TileTemplate* t = set.top; t; t = t->next)
        out.push_back(t->type);
    return out;
}

TEST(TileTemplateTest, PutKeepsOneTilePerLayerInAscendingOrder) {
    TileTemplateSet set;
    const TileType& belt = TileBelt::Get(0, 1);
    const TileType& road = TileRegistry::Road(3, false);
    const TileType& ice = TileRegistry::Ice(0);
    set.put(TileTemplate::Make(belt));
    set.put(TileTemplate::Make(road));
    set.put(TileTemplate::Make(ice));
    // The tiles were put in as belt, road, ice, but ice is linked between the other two because of
    // its layer.
    EXPECT_EQ(kinds(set), (std::vector<const TileType*>{&belt, &ice, &road}));

    // Grass and golden share the Golden layer, so the golden tile takes the place of the grass and
    // the set holds four tiles, not five.
    set.put(TileTemplate::Make(TileGrass::Instance()));
    set.put(TileTemplate::Make(TileRegistry::Golden(1)));
    EXPECT_EQ(kinds(set),
              (std::vector<const TileType*>{&belt, &ice, &TileRegistry::Golden(1), &road}));
    set.put(TileTemplate::Make(TileGrass::Instance()));
    EXPECT_EQ(set.find(TileLayer::Golden)->type, &TileGrass::Instance());
    set.put(nullptr);
    EXPECT_EQ(kinds(set).size(), 4u);
    // A layer with no tile in it gives null, so the result of find needs a check unless the layer
    // is known to be filled.
    EXPECT_EQ(set.find(3), nullptr);
}

TEST(TileTemplateTest, RemoveUnlinksWithoutDisposingAndIgnoresStrangers) {
    TileTemplateSet set;
    EXPECT_FALSE(set.hasAny());
    TileTemplate* gum = TileTemplate::Make(TileRegistry::Gum());
    TileTemplate* jam = TileTemplate::Make(TileRegistry::Jam());
    set.put(gum);
    set.put(jam);
    // The stranger has the same type as jam but is another object. The set must match by address,
    // or removing the stranger would unlink jam.
    TileTemplate* stranger = TileTemplate::Make(TileRegistry::Jam());
    set.remove(stranger);
    set.remove(nullptr);
    EXPECT_EQ(kinds(set),
              (std::vector<const TileType*>{&TileRegistry::Gum(), &TileRegistry::Jam()}));
    // gum is the head of the list, so top has to move on to jam. Its own next is cleared, and it
    // keeps its type because it is not disposed.
    set.remove(gum);
    EXPECT_EQ(gum->next, nullptr);
    EXPECT_EQ(set.top, jam);
    EXPECT_EQ(gum->type, &TileRegistry::Gum());
    set.reset();
    EXPECT_FALSE(set.hasAny());
    // These two are outside the set when it is reset, so the test still has to dispose them. jam
    // was in the set and is left to it.
    gum->dispose();
    stranger->dispose();
}

}  // namespace
}  // namespace match3
