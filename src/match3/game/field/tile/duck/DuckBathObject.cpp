/*
 * Draws a bath in two layers so that the ducks can sit between them, and starts its shake and
 * destroy effects. Make creates view 0 for the shadow and base and view 1 for the front, and
 * renderSelf uses the view's id to choose the pictures. The base and front share one transform, so
 * an effect on it moves them as one piece.
 */
#include "match3/game/field/tile/duck/DuckBathObject.h"

#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/duck/DuckResources.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<DuckBathObject>& Pool() {
    return kestrel::FreeList<DuckBathObject>::Shared();
}

// DrawDuckPart does not read the part's alpha itself, so a fade shows only if the caller passes
// this value in.
double AlphaOf(kestrel::PropTransform2D& part) {
    return part.alpha.hasLayers() ? part.alpha.render() : part.alpha.base();
}

}  // namespace

DuckBathObject* DuckBathObject::Make(GameField&) {
    DuckBathObject* bath = Pool().Take();
    // dispose leaves the flag set, so a reused bath would throw on its next dispose without this.
    bath->disposed_ = false;
    bath->initializeBaseObject();
    bath->createSelfView(0, SortLayer::CoverDucksBath);
    bath->createSelfView(1, SortLayer::CoverDucksBathFront);
    return bath;
}

void DuckBathObject::shake() {
    static const std::string Shake = "CoverDucks_bath_shake";
    runFXWithViewAndContainer(Shake);
}

void DuckBathObject::runDestroy() {
    runFXWithViewAndContainer("CoverDucks_bath_destroy");
    runFXWithTargetTransform("CoverDucks_bath_body_destroy", bath);
    runFXWithTargetTransform("CoverDucks_bath_shadow_destroy", shadow);
}

void DuckBathObject::notifyTag(const std::string& tag, const std::string& action) {
    // Both the tag and the action must match; other pairs are dropped here and not passed on.
    if (tag != "bath" || action != "elevate")
        return;
    for (int32_t i = 0; i < viewCount(); ++i)
        if (ObjectView* view = getViewByIndex(i))
            view->setSortLayer(SortLayer::CoverDucksBathElevated);
}

void DuckBathObject::renderSelf(int32_t id, GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    DuckResources& pictures = field->resources.duckResources();
    if (id == 0) {
        DrawDuckPart(render, pictures.bathShadow.get(), shadow, 0, 1, AlphaOf(shadow));
        DrawDuckPart(render, pictures.bathBase.get(), bath, 0, -16, AlphaOf(bath));
    } else {
        DrawDuckPart(render, pictures.bathFront.get(), bath, 0, -16, AlphaOf(bath));
    }
}

void DuckBathObject::dispose() {
    if (!kestrel::FreeList<DuckBathObject>::isLive(this) || disposed_)
        throw kestrel::Error("double free");
    // Set before destroy, so a second dispose reached from within it throws instead of giving the
    // bath back twice.
    disposed_ = true;
    destroy();
    Pool().Give(this);
}

}  // namespace match3
