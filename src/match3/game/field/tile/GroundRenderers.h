#pragma once
// The configurations and renderers of the field's ground that are more than one line: the
// golden and upper leaf configurations, a garden group's renderer and an ice highlight's; and
// the field's ground renderers themselves and their place in the view container.

#include <array>
#include <cstdint>

#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TilesetConfig.h"

namespace match3 {

class FieldPlates;
class GameField;
class OrderTokenIssuer;
class ViewContainer;

// Every level: internal pieces, density 10, no debris, flowers pulled to their corner.
TilesetConfig GoldenConfig();
// Levels 1 and up of leaves: internal pieces, densities 10 and 12, flowers cut 0.3 past their
// corner and turned up to π/6.
TilesetConfig LeafUpperConfig();
// One garden group's renderer over the shared "Garden" tileset.
TileRenderer GardenRenderer(GameField& field);
// An ice highlight renderer, still white.
TileRenderer HighlightRenderer(GameField& field);
// Gives the highlight renderer the colour and alpha of the feature at `index` of
// IceObject::HighlightFeatures.
void TintHighlight(TileRenderer& renderer, int32_t index);

// The autotiling networks of the field's cell tilesets, made with the field (the plate networks
// are the plates').
struct GroundTiles {
    explicit GroundTiles(GameField& field);

    TileRenderer lavaTiles;
    TileRenderer hotlavaTiles;
    TileRenderer leafTiles;
    // One network per garden group, so that gardens of two groups never join their edges.
    std::array<TileRenderer, 4> gardenTiles;
    TileRenderer butterflyRedTiles;
    TileRenderer butterflyVioletTiles;
    TileRenderer goldenTiles;
    TileRenderer grassTiles;
    TileRenderer jamTiles;
    TileRenderer iceTiles;
    // The tinted highlights of last-layer ice, one per highlight feature, in the order of
    // IceObject's feature bits (fossil, road, grass, jam, pink grass).
    std::array<TileRenderer, 5> iceHighlightTiles;
    TileRenderer energycubeTiles;

    // The highlight network of one ice feature bit; null for anything else.
    TileRenderer* iceHighlightRenderer(int32_t feature);
};

// The ground's renderers and the plates' join the view container, each with a draw-order token
// taken in the order that decides renderers sharing a sort layer; they leave it with the
// presenter, giving their tokens back.
void AddGroundViews(GroundTiles& ground, FieldPlates& plates, OrderTokenIssuer& ordering,
                    ViewContainer& container);
void RemoveGroundViews(GroundTiles& ground, FieldPlates& plates, ViewContainer& container);

}  // namespace match3
