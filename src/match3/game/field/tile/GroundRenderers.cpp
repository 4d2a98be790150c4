#include "match3/game/field/tile/GroundRenderers.h"

#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/IceObject.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

TilesetConfig GoldenConfig() {
    TilesetConfig config = TilesetConfig::Make(true, 10, 0);
    config.flowerCompaction = 1.5;
    config.offsetFromEdge = 0.1;
    return config;
}

TilesetConfig LeafUpperConfig() {
    TilesetConfig config = TilesetConfig::Make(true, 10, 12);
    config.edgeCutoff = 0.3;
    config.debrisRotation = 0.5235987755982988;
    return config;
}

TileRenderer GardenRenderer(GameField& field) {
    return TileRenderer(&field, SortLayer::CoverGardenGround, field.resources.gardenTiles,
                        {TilesetConfig::Make(false, 16, 16)});
}

TileRenderer HighlightRenderer(GameField& field) {
    return TileRenderer(&field, SortLayer::TileIceHighlight, field.resources.iceHighlightTiles,
                        {TilesetConfig::Make(false, 10, 10)});
}

void TintHighlight(TileRenderer& renderer, int32_t index) {
    const IceHighlightFeature& feature = IceObject::HighlightFeatures[static_cast<size_t>(index)];
    renderer.color = feature.color;
    renderer.setAlpha(feature.alpha);
}

GroundTiles::GroundTiles(GameField& field)
    : lavaTiles(&field, SortLayer::CoverChocolate, field.resources.lavaTiles,
                {TilesetConfig::Make(false, 16, 16)}),
      hotlavaTiles(&field, SortLayer::CoverChocolate, field.resources.hotlavaTiles,
                   {TilesetConfig::Make(false, 16, 16)}),
      leafTiles(&field, SortLayer::CoverLeaf, field.resources.leafTiles,
                {TilesetConfig::Make(true, 16, 0), LeafUpperConfig()}),
      gardenTiles{GardenRenderer(field), GardenRenderer(field), GardenRenderer(field),
                  GardenRenderer(field)},
      butterflyRedTiles(&field, SortLayer::ButterflyTiles, field.resources.butterflyRedTiles,
                        {TilesetConfig::Make(false, 16, 16)}),
      butterflyVioletTiles(&field, SortLayer::ButterflyTiles, field.resources.butterflyVioletTiles,
                           {TilesetConfig::Make(false, 16, 16)}),
      goldenTiles(&field, SortLayer::TileGolden, field.resources.goldenTiles, {GoldenConfig()}),
      grassTiles(&field, SortLayer::TileGrass, field.resources.grassTiles,
                 {TilesetConfig::Make(true, 10, 0)}),
      jamTiles(&field, SortLayer::TileJam, field.resources.jamTiles,
               {TilesetConfig::Make(true, 4, 0)}),
      iceTiles(&field, SortLayer::TileSmallIce, field.resources.iceTiles,
               {TilesetConfig::Make(false, 16, 16)}),
      iceHighlightTiles{HighlightRenderer(field), HighlightRenderer(field),
                        HighlightRenderer(field), HighlightRenderer(field),
                        HighlightRenderer(field)},
      energycubeTiles(&field, SortLayer::Subchip, field.resources.energycubeTiles,
                      {TilesetConfig::Make(false, 16, 16)}) {}

}  // namespace match3
