// The coin, magnet and dig marker records: their pictures with a warning and the fallback for
// each missing one, the coin's frames up to the first gap, the track tiles at the two-side
// masks, and effects that must be particle effects to be kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/game/field/resources/BoardBundleRig.h"
#include "match3/game/field/resources/CoinResources.h"
#include "match3/game/field/resources/DigMarkerResources.h"
#include "match3/game/field/resources/MagnetResources.h"

namespace match3 {
namespace {

// Each test writes symbols into the rig's bundle, calls load() to parse it and ready the builder,
// then initialises one record and compares its fields with the names written. Symbols have to be
// written before load(), which hands over the writer's content. The exact list of warnings shows
// which lookups missed and which gaps pass silently.
class BoardPieceResourcesTest : public resources_testing::BoardBundleRig {};

TEST_F(BoardPieceResourcesTest, TheCoinsFramesEndAtTheFirstGap) {
    // Frame 3 and the shadow are left out on purpose; frame 4 lies beyond the gap.
    sprites({"GameField.ChipCoin", "GameField.ChipCoin_anim_1", "GameField.ChipCoin_anim_2",
             "GameField.ChipCoin_anim_4"});
    load();
    CoinResources coin;
    IGameFieldResource& group = coin;
    group.initialize(context, builder);

    EXPECT_EQ(shown(coin.coin), "GameField.ChipCoin");
    EXPECT_EQ(shown(coin.shadow), ResourceBuilder::MissingSymbol);
    // Frames are numbered from 1, so index 1 holds frame 2. The missing frame 3 ends the list, and
    // frame 4 is not picked up although it exists.
    ASSERT_EQ(coin.animation.size(), 2u);
    EXPECT_EQ(shown(coin.animation[1]), "GameField.ChipCoin_anim_2");
    // The gap that ends the frames logs nothing; only the shadow does.
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Missing symbol: ChipCoin_shadow"}));
}

TEST_F(BoardPieceResourcesTest, TrackTilesSitAtTheMasksOfTheSidesTheyJoin) {
    sprites({"GameField.CoverMagnet_left", "GameField.CoverMagnet_right",
             "GameField.CoverMagnet_up", "GameField.CoverMagnet_down",
             "GameField.Track_Tile_Open"});
    // All sixteen masks get a sprite, so an empty slot below is the record's choice and not a
    // missing symbol.
    for (int mask = 0; mask < 16; ++mask)
        sprite("GameField.Track_Tile_" + std::to_string(mask));
    particleEffect("GameField.Effects.MagnetIdleGlow");
    // An effect that is not a particle effect is not kept.
    sprite("GameField.Effects.Track_effect_line");
    load();
    MagnetResources magnets;
    IGameFieldResource& group = magnets;
    group.initialize(context, builder);

    std::vector<std::string> tiles;
    for (const auto& tile : magnets.trackTiles)
        tiles.push_back(shown(tile));
    // The index is the mask, and only masks with two bits set are filled: 3 is 1+2, 10 is 2+8, 12
    // is 4+8.
    EXPECT_EQ(tiles, (std::vector<std::string>{
                         "", "", "", "GameField.Track_Tile_3", "", "GameField.Track_Tile_5",
                         "GameField.Track_Tile_6", "", "", "GameField.Track_Tile_9",
                         "GameField.Track_Tile_10", "", "GameField.Track_Tile_12", "", "", ""}));
    EXPECT_EQ(shown(magnets.magnetUp), "GameField.CoverMagnet_up");
    EXPECT_EQ(shown(magnets.trackOpenSide), "GameField.Track_Tile_Open");
    EXPECT_TRUE(magnets.magnetIdleEffect);
    // Both end up empty, but only the absent corner symbol is warned about; the line symbol is
    // found and dropped silently for being a sprite.
    EXPECT_FALSE(magnets.trackStraightEffect);
    EXPECT_FALSE(magnets.trackTurnEffect);
    EXPECT_EQ(warnings(),
              (std::vector<std::string>{"Missing symbol: Effects.Track_effect_corner"}));
}

TEST_F(BoardPieceResourcesTest, TheDigMarkerKeepsTheFallbackForAMissingEffect) {
    sprites({"GameField.DigMarker_background", "GameField.DigMarker_case",
             "GameField.DigMarker_arrow", "GameField.DigMarker_rope",
             "GameField.DigMarker_shadow"});
    particleEffect("GameField.Effects.DigMarkerSparks");
    load();
    DigMarkerResources marker;
    marker.initialize(builder);

    EXPECT_EQ(shown(marker.foreground), "GameField.DigMarker_case");
    EXPECT_EQ(shown(marker.rope), "GameField.DigMarker_rope");
    // Compared by template pointer, as shown() names only sprites.
    EXPECT_EQ(marker.sparks_effect,
              context.display()->findTemplate("GameField.Effects.DigMarkerSparks"));
    // Unlike the magnet's effects, a missing one here is not null, so a null test cannot detect
    // it.
    EXPECT_EQ(marker.shine_effect, builder.missingTemplate());
    EXPECT_EQ(warnings(), (std::vector<std::string>{"Missing symbol: Effects.DigMarkerHighlight"}));
}

}  // namespace
}  // namespace match3
