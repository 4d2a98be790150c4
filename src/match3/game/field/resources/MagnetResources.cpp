/*
 * Binds the magnet pictures, three effects and six track pieces through the builder in one pass.
 * Pictures are kept as instances and show the fallback when their symbol is missing, whereas
 * effects are kept as templates narrowed to the particle kind.
 */
#include "match3/game/field/resources/MagnetResources.h"

#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

namespace {

MagnetResources::ParticleEffectTemplatePtr particleEffect(ResourceBuilder& builder,
                                                          const std::string& name) {
    // The cast gives null for a template of another kind, so code that plays these effects must
    // test for null.
    return std::dynamic_pointer_cast<const kestrel::ParticleEffectTemplate>(
        builder.getEffect(name));
}

}  // namespace

void MagnetResources::initialize(kestrel::ApplicationContext&, ResourceBuilder& builder) {
    magnetLeft = builder.createObject("CoverMagnet_left");
    magnetRight = builder.createObject("CoverMagnet_right");
    magnetUp = builder.createObject("CoverMagnet_up");
    magnetDown = builder.createObject("CoverMagnet_down");
    magnetIdleEffect = particleEffect(builder, "MagnetIdleGlow");
    trackStraightEffect = particleEffect(builder, "Track_effect_line");
    trackTurnEffect = particleEffect(builder, "Track_effect_corner");
    trackOpenSide = builder.createObject("Track_Tile_Open");
    // Side bits right 0, bottom 1, left 2, top 3; one piece for each pair of sides a < b, in
    // the pairs' order (0, 1), (0, 2), (0, 3), (1, 2), ...: masks 3, 5, 9, 6, 10, 12.
    for (int32_t a = 0; a < 4; ++a)
        for (int32_t b = a + 1; b < 4; ++b) {
            // a = 1 and b = 3 give 8 + 2 = 10, hence "Track_Tile_10" in slot 10; the largest mask,
            // 8 + 4 = 12, stays inside the array.
            const int32_t mask = (1 << b) + (1 << a);
            trackTiles[static_cast<size_t>(mask)] =
                builder.createObject("Track_Tile_" + std::to_string(mask));
        }
}

}  // namespace match3
