/*
 * Discovers the extent of a tileset by asking the builder for numbered names until one is absent,
 * so no counts are configured. initialize finds the elevations first, because their number fixes
 * the length of debris and flowers, while levels are counted on their own. It appends to the
 * lists, so it is meant to run once per object; getBaseTile then reads the result without any
 * lookup.
 */
#include "match3/game/field/resources/TilesetResources.h"

#include <algorithm>

#include "match3/game/field/resources/ResourceBuilder.h"

namespace match3 {

namespace {

// A tileset takes only sprites: a symbol of another kind counts as missing.
kestrel::SpriteTemplatePtr findSprite(const ResourceBuilder& builder, const std::string& name) {
    return std::dynamic_pointer_cast<const kestrel::SpriteTemplate>(builder.findTemplate(name));
}

// prefix + "0", prefix + "1", ... (from `first`) up to the first missing sprite.
TilesetResources::SpriteList findSprites(const ResourceBuilder& builder, const std::string& prefix,
                                         int32_t first) {
    TilesetResources::SpriteList sprites;
    // A gap ends the list: with pieces 0, 1 and 3 present, only 0 and 1 are taken.
    for (int32_t k = first;; ++k) {
        auto sprite = findSprite(builder, prefix + std::to_string(k));
        if (!sprite)
            return sprites;
        sprites.push_back(std::move(sprite));
    }
}

}  // namespace

TilesetResources::TilesetResources(std::string name, bool randomizedDebris)
    : randomized_debris(randomizedDebris), name_(std::move(name)) {}

void TilesetResources::initialize(ResourceBuilder& builder) {
    for (int32_t e = 0;; ++e) {
        const std::string tile =
            name_ + "_Tile" + (e == 0 ? std::string() : "_Elevation" + std::to_string(e)) + "_";
        // Mask 1 decides whether the elevation exists: without it the probing stops, even if other
        // masks or higher elevations have sprites. For "Ice" the probes are "Ice_Tile_1", then
        // "Ice_Tile_Elevation1_1".
        if (!findSprite(builder, tile + "1"))
            break;
        TilesetElevation& elevation = baseTiles.emplace_back();
        for (int32_t mask = 1; mask < TilesetElevation::MaskCount; ++mask) {
            const std::string first = tile + std::to_string(mask);
            TilesetTile& variants = *elevation.getTile(mask);
            for (int32_t v = 0;; ++v) {
                // The first variant carries no number and the second carries 2: "Ice_Tile_5", then
                // "Ice_Tile_5_2".
                auto sprite =
                    findSprite(builder, v == 0 ? first : first + "_" + std::to_string(v + 1));
                if (!sprite)
                    break;
                variants.addVariant(std::move(sprite));
            }
        }
    }
    const auto elevations = static_cast<int32_t>(baseTiles.size());
    for (int32_t e = 0; e < elevations; ++e) {
        SpriteList pieces = findSprites(
            builder,
            e == 0 ? name_ + "_Debris_" : name_ + "_Debris_Level_" + std::to_string(e + 1) + "_",
            0);
        // An entry is pushed even without pieces, so that the index in debris remains the
        // elevation.
        debris.push_back(pieces.empty() ? std::nullopt : std::optional(std::move(pieces)));
    }
    for (int32_t k = 0;; ++k) {
        SpriteList pictures =
            findSprites(builder, name_ + "_Level_" + std::to_string(k + 1) + "_", 0);
        if (pictures.empty())
            break;
        levels.push_back(std::move(pictures));
    }
    // Names count from 1 for both numbers, so elevation 0 starts at "Ice_Flower_1_1".
    for (int32_t e = 0; e < elevations; ++e)
        flowers.push_back(
            findSprites(builder, name_ + "_Flower_" + std::to_string(e + 1) + "_", 1));
    embed = builder.createObjectIfExists(name_ + "_Embed");
}

const kestrel::SpriteTemplate* TilesetResources::getBaseTile(int32_t elevation, int32_t mask,
                                                             int32_t variation) const {
    if (baseTiles.empty() || elevation < 0)
        return nullptr;
    // With two elevations, a request for 5 reads index 1. The test for an empty list must come
    // first, as size() - 1 would wrap around at zero.
    const size_t index = std::min(static_cast<size_t>(elevation), baseTiles.size() - 1);
    const TilesetTile* tile = baseTiles[index].getTile(mask);
    return tile ? tile->getVariant(variation) : nullptr;
}

}  // namespace match3
