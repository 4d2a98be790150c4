/*
 * Sets up the renderers that draw the field's joined ground and hooks them into the view
 * container. GroundTiles builds each renderer from a sort layer, a tileset of the field's
 * resources and its level configurations. AddGroundViews then tints the ice highlights and gives
 * the views their order tokens, and RemoveGroundViews undoes the joining. Both walk the same list,
 * which also takes in the plates' renderers.
 */
#include "match3/game/field/tile/GroundRenderers.h"

#include "match3/game/field/GameField.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/IceObject.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/OrderTokenIssuer.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewContainer.h"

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
    // This is 30 degrees, in radians.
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

// The index is not range-checked. AddGroundViews passes the renderer's position in
// iceHighlightTiles, so that array and HighlightFeatures must keep the same order.
void TintHighlight(TileRenderer& renderer, int32_t index) {
    const IceHighlightFeature& feature = IceObject::HighlightFeatures[static_cast<size_t>(index)];
    renderer.color = feature.color;
    renderer.setAlpha(feature.alpha);
}

// Leaves have two configurations, the first for level 0 and the second from level 1 up; a single
// one serves every level. The helper calls build each array element in place, as separate
// renderers over one shared tileset.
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

namespace {

// Tokens are taken in this order, so it decides between views on one layer: lava and hot lava
// share CoverChocolate, and the red and violet butterfly tiles share ButterflyTiles. Moving a line
// can change which of them draws on top. A new ground renderer has to be listed here, or the two
// functions below neither add nor remove it.
template <class F>
void ForEachGroundView(GroundTiles& ground, FieldPlates& plates, F&& f) {
    for (TileRenderer& garden : ground.gardenTiles)
        f(static_cast<ObjectView&>(garden));
    f(ground.jamTiles);
    f(ground.lavaTiles);
    f(ground.hotlavaTiles);
    f(plates.plateSolidTiles);
    f(plates.plateTiles);
    f(plates.triplePlateTiles);
    f(ground.iceTiles);
    f(ground.butterflyRedTiles);
    f(ground.butterflyVioletTiles);
    for (TileRenderer& highlight : ground.iceHighlightTiles)
        f(static_cast<ObjectView&>(highlight));
    f(ground.energycubeTiles);
    f(ground.grassTiles);
    f(ground.goldenTiles);
    f(ground.leafTiles);
}

}  // namespace

void AddGroundViews(GroundTiles& ground, FieldPlates& plates, OrderTokenIssuer& ordering,
                    ViewContainer& container) {
    // HighlightRenderer leaves the renderers white, so they get their colour and alpha here,
    // before they can be drawn.
    for (size_t k = 0; k < ground.iceHighlightTiles.size(); ++k)
        TintHighlight(ground.iceHighlightTiles[k], static_cast<int32_t>(k));
    ForEachGroundView(ground, plates, [&](ObjectView& view) {
        // The token is set first, so the view already has its place in the order when the
        // container gets it.
        view.setToken(&ordering.take());
        container.addView(view);
    });
}

void RemoveGroundViews(GroundTiles& ground, FieldPlates& plates, ViewContainer& container) {
    ForEachGroundView(ground, plates, [&](ObjectView& view) {
        // The view leaves the container and forgets its token before the token is given back, so
        // it never holds a released one. A view without a token is just removed.
        container.removeView(view);
        if (OrderToken* token = view.token()) {
            view.setToken(nullptr);
            token->release();
        }
    });
}

// Compares whole values and does not test bits: a value combining two features matches no entry
// and gives null. The position found in HighlightFeatures is used directly as the index of the
// renderer.
TileRenderer* GroundTiles::iceHighlightRenderer(int32_t feature) {
    for (size_t k = 0; k < IceObject::HighlightFeatures.size(); ++k) {
        if (IceObject::HighlightFeatures[k].feature == feature)
            return &iceHighlightTiles[k];
    }
    return nullptr;
}

}  // namespace match3
