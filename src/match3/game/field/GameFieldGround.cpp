// The presenter's ground renderers: their draw order and the ice highlight lookup.
#include "match3/game/field/GameField.h"
#include "match3/game/field/plate/FieldPlates.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/GroundRenderers.h"
#include "match3/game/field/tile/IceObject.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/OrderTokenIssuer.h"

namespace match3 {

namespace {

// Puts the ground renderers into the view container and takes them out again. Adding and removing
// both walk the one list below, so a renderer placed in it gets an order token on the way in and
// gives it back on the way out. Tokens are taken in list order, so moving a line here changes the
// order in which the views receive them.
template <class F>
void ForEachGroundView(GameField& field, F&& f) {
    for (TileRenderer& garden : field.ground().gardenTiles)
        f(static_cast<ObjectView&>(garden));
    f(field.ground().jamTiles);
    f(field.ground().lavaTiles);
    f(field.ground().hotlavaTiles);
    f(field.plates.plateSolidTiles);
    f(field.plates.plateTiles);
    f(field.plates.triplePlateTiles);
    f(field.ground().iceTiles);
    f(field.ground().butterflyRedTiles);
    f(field.ground().butterflyVioletTiles);
    for (TileRenderer& highlight : field.ground().iceHighlightTiles)
        f(static_cast<ObjectView&>(highlight));
    f(field.ground().energycubeTiles);
    f(field.ground().grassTiles);
    f(field.ground().goldenTiles);
    f(field.ground().leafTiles);
}

}  // namespace

void GameField::addGroundViews() {
    // The index ties each renderer to its tint, and iceHighlightRenderer relies on the same
    // numbering.
    for (size_t k = 0; k < ground().iceHighlightTiles.size(); ++k)
        TintHighlight(ground().iceHighlightTiles[k], static_cast<int32_t>(k));
    ForEachGroundView(*this, [this](ObjectView& view) {
        // The token is set first, so the view already carries its order when the container
        // receives it.
        view.setToken(&ordering.take());
        viewContainer.addView(view);
    });
}

void GameField::removeGroundViews() {
    ForEachGroundView(*this, [this](ObjectView& view) {
        viewContainer.removeView(view);
        // A view without a token is skipped, so a repeated removal does not release one twice.
        if (OrderToken* token = view.token()) {
            view.setToken(nullptr);
            token->release();
        }
    });
}

TileRenderer* GameField::iceHighlightRenderer(int32_t feature) {
    // Positions match: a feature found at index 2 yields iceHighlightTiles[2], so the renderers
    // must be at least as many as the features.
    for (size_t k = 0; k < IceObject::HighlightFeatures.size(); ++k) {
        if (IceObject::HighlightFeatures[k].feature == feature)
            return &ground().iceHighlightTiles[k];
    }
    return nullptr;
}

}  // namespace match3
