// The presenter's ground renderers: their draw order and the ice highlight lookup.
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/GroundRenderers.h"
#include "match3/game/field/tile/IceObject.h"
#include "match3/game/field/view/OrderToken.h"

namespace match3 {

namespace {

template <class F>
void ForEachGroundView(GameField& field, F&& f) {
    for (TileRenderer& garden : field.gardenTiles)
        f(static_cast<ObjectView&>(garden));
    f(field.jamTiles);
    f(field.lavaTiles);
    f(field.hotlavaTiles);
    f(field.plates.plateSolidTiles);
    f(field.plates.plateTiles);
    f(field.plates.triplePlateTiles);
    f(field.iceTiles);
    f(field.butterflyRedTiles);
    f(field.butterflyVioletTiles);
    for (TileRenderer& highlight : field.iceHighlightTiles)
        f(static_cast<ObjectView&>(highlight));
    f(field.energycubeTiles);
    f(field.grassTiles);
    f(field.goldenTiles);
    f(field.leafTiles);
}

}  // namespace

void GameField::addGroundViews() {
    for (size_t k = 0; k < iceHighlightTiles.size(); ++k)
        TintHighlight(iceHighlightTiles[k], static_cast<int32_t>(k));
    ForEachGroundView(*this, [this](ObjectView& view) {
        view.setToken(&ordering.take());
        viewContainer.addView(view);
    });
}

void GameField::removeGroundViews() {
    ForEachGroundView(*this, [this](ObjectView& view) {
        viewContainer.removeView(view);
        if (OrderToken* token = view.token()) {
            view.setToken(nullptr);
            token->release();
        }
    });
}

TileRenderer* GameField::iceHighlightRenderer(int32_t feature) {
    for (size_t k = 0; k < IceObject::HighlightFeatures.size(); ++k) {
        if (IceObject::HighlightFeatures[k].feature == feature)
            return &iceHighlightTiles[k];
    }
    return nullptr;
}

}  // namespace match3
