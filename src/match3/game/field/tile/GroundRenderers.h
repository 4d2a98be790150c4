#pragma once
// The configurations and renderers of the field's ground that are more than one line: the
// golden and upper leaf configurations, a garden group's renderer and an ice highlight's.

#include <cstdint>

#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TilesetConfig.h"

namespace match3 {

class GameField;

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

}  // namespace match3
