// Tilesets probed by their naming rules: elevations, variants, debris, level pictures,
// flowers and the embedded picture, and the base tile lookup with its answers of none.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "error/KestrelError.h"
#include "match3/game/field/resources/BoardBundleRig.h"
#include "match3/game/field/resources/TilesetResources.h"

namespace match3 {
namespace {

using resources_testing::BoardBundleRig;

class TilesetResourcesTest : public BoardBundleRig {
protected:
    // Turns a list into symbol names so that a failed comparison prints readable text and checks
    // order and length together.
    static std::vector<std::string> Names(const TilesetResources::SpriteList& list) {
        std::vector<std::string> out;
        for (const auto& sprite : list)
            out.push_back(shown(sprite.get()));
        return out;
    }

    // "Ice": elevation 0 (mask 2 with three variants, mask 3 only from its second variant on,
    // mask 4 a composite), elevation 1 (mask 6 with three variants); elevation 2 has tiles but
    // no sprite at mask 1, as its mask-1 symbol is a composite.
    void addIce() {
        sprites({"GameField.Ice_Tile_1", "GameField.Ice_Tile_2", "GameField.Ice_Tile_2_2",
                 "GameField.Ice_Tile_2_3", "GameField.Ice_Tile_3_2",
                 "GameField.Ice_Tile_Elevation1_1", "GameField.Ice_Tile_Elevation1_6",
                 "GameField.Ice_Tile_Elevation1_6_2", "GameField.Ice_Tile_Elevation1_6_3",
                 "GameField.Ice_Tile_Elevation2_2"});
        composite("GameField.Ice_Tile_4");
        composite("GameField.Ice_Tile_Elevation2_1");
        // The gaps are deliberate. Debris 2 is absent, so debris 3 must stay out; level 3 is
        // absent, so level 4 must too; and a flower numbered 0 does not count, as flower numbers
        // start at 1.
        sprites({"GameField.Ice_Debris_0", "GameField.Ice_Debris_1", "GameField.Ice_Debris_3",
                 "GameField.Ice_Debris_Level_2_0", "GameField.Ice_Level_1_0",
                 "GameField.Ice_Level_1_1", "GameField.Ice_Level_2_0", "GameField.Ice_Level_4_0",
                 "GameField.Ice_Flower_1_1", "GameField.Ice_Flower_1_2",
                 "GameField.Ice_Flower_2_0"});
        composite("GameField.Ice_Embed");
    }
};

TEST_F(TilesetResourcesTest, ElevationsVariantsAndFamiliesFollowTheNamingRules) {
    addIce();
    // "Road": its elevation 1 has no debris; the debris numbered by the elevation itself
    // ("_Level_1") belongs to no elevation.
    sprites({"GameField.Road_Tile_1", "GameField.Road_Tile_Elevation1_1", "GameField.Road_Debris_0",
             "GameField.Road_Debris_Level_1_0"});
    load();
    // One tileset is built with the default debris flag and the other with true, so both values of
    // randomized_debris are checked at the end.
    TilesetResources ice("Ice");
    ice.initialize(builder);
    TilesetResources road("Road", true);
    road.initialize(builder);

    // Only two elevations are listed although elevation 2 has a sprite for mask 2: an elevation
    // exists only if its mask 1 is a sprite.
    ASSERT_EQ(ice.baseTiles.size(), 2u);
    // Elevation 5 is above the last one and is lowered to 1. The seed picks the variant by
    // remainder: 2 % 3 = 2 gives the third picture here, and 7 % 3 = 1 gives the second one below.
    EXPECT_EQ(shown(ice.getBaseTile(5, 6, 2)), "GameField.Ice_Tile_Elevation1_6_3");
    EXPECT_EQ(shown(ice.getBaseTile(0, 2, 7)), "GameField.Ice_Tile_2_2");
    EXPECT_EQ(ice.baseTiles[0].getTile(2)->variants().size(), 3u);
    // Variants are probed from the unnumbered name upwards, so a missing or composite first
    // picture leaves the mask empty even when a second variant exists.
    EXPECT_TRUE(ice.baseTiles[0].getTile(3)->variants().empty());
    EXPECT_TRUE(ice.baseTiles[0].getTile(4)->variants().empty());

    // Debris has one entry for each elevation. Elevation 0 uses the plain names and elevation 1
    // uses "_Level_2", its index plus one.
    ASSERT_EQ(ice.debris.size(), 2u);
    EXPECT_EQ(Names(*ice.debris[0]),
              (std::vector<std::string>{"GameField.Ice_Debris_0", "GameField.Ice_Debris_1"}));
    EXPECT_EQ(Names(*ice.debris[1]), (std::vector<std::string>{"GameField.Ice_Debris_Level_2_0"}));
    ASSERT_EQ(ice.levels.size(), 2u);
    EXPECT_EQ(Names(ice.levels[0]),
              (std::vector<std::string>{"GameField.Ice_Level_1_0", "GameField.Ice_Level_1_1"}));
    EXPECT_EQ(Names(ice.levels[1]), (std::vector<std::string>{"GameField.Ice_Level_2_0"}));
    // The flower lists keep an empty entry for the second elevation, unlike the level pictures,
    // whose list ends at the first missing level.
    ASSERT_EQ(ice.flowers.size(), 2u);
    EXPECT_EQ(Names(ice.flowers[0]),
              (std::vector<std::string>{"GameField.Ice_Flower_1_1", "GameField.Ice_Flower_1_2"}));
    EXPECT_TRUE(ice.flowers[1].empty());
    // Any kind of symbol may be the embedded picture.
    EXPECT_EQ(shown(ice.embed), "(other)");
    EXPECT_FALSE(ice.randomized_debris);

    ASSERT_EQ(road.debris.size(), 2u);
    EXPECT_EQ(Names(*road.debris[0]), (std::vector<std::string>{"GameField.Road_Debris_0"}));
    // An elevation without debris holds no list at all, which callers must tell apart from an
    // empty list before dereferencing it.
    EXPECT_EQ(road.debris[1], std::nullopt);
    EXPECT_TRUE(road.levels.empty());
    EXPECT_FALSE(road.embed);
    EXPECT_TRUE(road.randomized_debris);
    // Probing tells nothing of what is missing.
    EXPECT_TRUE(warnings().empty());
}

TEST_F(TilesetResourcesTest, ProbesInTheOrderOfTheNamingRules) {
    sprite("GameField.Tiny_Tile_1");
    load();
    TilesetResources tiny("Tiny");
    tiny.initialize(builder);

    // Mask 1 is asked for twice: first to see whether the elevation exists, then as the first
    // variant of that mask. The miss on "_2" ends its variants.
    std::vector<std::string> expected{"GameField.Tiny_Tile_1", "GameField.Tiny_Tile_1",
                                      "GameField.Tiny_Tile_1_2"};
    // Each of these masks misses on its first name, so no second variant is asked for.
    for (int mask = 2; mask <= 15; ++mask)
        expected.push_back("GameField.Tiny_Tile_" + std::to_string(mask));
    // A single miss closes each remaining family, so a tileset with one tile costs 3 + 14 + 5 = 22
    // lookups.
    for (const char* name : {"Tile_Elevation1_1", "Debris_0", "Level_1_0", "Flower_1_1", "Embed"})
        expected.push_back(std::string("GameField.Tiny_") + name);
    EXPECT_EQ(lookups, expected);
}

TEST_F(TilesetResourcesTest, ABaseTileThatIsNotThereIsNone) {
    addIce();
    load();
    TilesetResources ice("Ice");
    ice.initialize(builder);
    TilesetResources none("Nothing");
    // Initialising with a name that has no symbols is allowed and leaves a usable tileset whose
    // lookups answer none.
    none.initialize(builder);

    struct Case {
        const TilesetResources* tileset;
        int32_t elevation, mask, variation;
        const char* expected;
    };
    // The remainder is brought into the range from 0 to 2 for three variants: -1 becomes 2,
    // INT32_MIN leaves -2 and becomes 1, and INT32_MAX leaves 1. An elevation above the last is
    // lowered to it, but a negative one answers none, as does a mask outside 1 to 15.
    const Case cases[] = {
        {&ice, 0, 2, 0, "GameField.Ice_Tile_2"},
        {&ice, 0, 2, 7, "GameField.Ice_Tile_2_2"},
        // Negative seeds count back from the last variant.
        {&ice, 0, 2, -1, "GameField.Ice_Tile_2_3"},
        {&ice, 0, 2, INT32_MIN, "GameField.Ice_Tile_2_2"},
        {&ice, 0, 2, INT32_MAX, "GameField.Ice_Tile_2_2"},
        {&ice, 1, 6, 4, "GameField.Ice_Tile_Elevation1_6_2"},
        {&ice, INT32_MAX, 1, 0, "GameField.Ice_Tile_Elevation1_1"},
        {&ice, -1, 1, 0, ""},
        {&ice, 0, 0, 0, ""},
        {&ice, 0, 16, 0, ""},
        {&ice, 0, -1, 0, ""},
        {&ice, 0, INT32_MIN, 0, ""},
        // Masks without variants.
        {&ice, 0, 3, 0, ""},
        {&ice, 1, 2, 5, ""},
        {&none, 0, 1, 0, ""},
    };
    // With no elevation there is nothing to lower the index to, so the lookup must answer none
    // before it touches the list.
    EXPECT_TRUE(none.baseTiles.empty());
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.tileset->getBaseTile(c.elevation, c.mask, c.variation)), c.expected)
            << c.elevation << " " << c.mask << " " << c.variation;
}

TEST_F(TilesetResourcesTest, ATileTakesOnlySprites) {
    TilesetTile tile;
    // A tile with no variants answers null for index 0 as well, so callers have to check the
    // result.
    EXPECT_EQ(tile.getVariant(0), nullptr);
    try {
        tile.addVariant(nullptr);
        FAIL() << "a null variant was taken";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.toString(), "null_tileset_variant: A tile variant must be a sprite");
    }
    // The refused call leaves the tile as it was, so a null does not end up among the variants.
    EXPECT_TRUE(tile.variants().empty());
}

}  // namespace
}  // namespace match3
