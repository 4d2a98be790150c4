#include "match3/game/field/tile/duck/DuckObject.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "fx/combinators/FXWrap.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/duck/DuckBathObject.h"
#include "match3/game/field/tile/duck/DuckResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Transform2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<DuckObject>& Pool() {
    return kestrel::FreeList<DuckObject>::Shared();
}

double AlphaOf(kestrel::PropTransform2D& part) {
    return part.alpha.hasLayers() ? part.alpha.render() : part.alpha.base();
}

void Delayed(kestrel::FXWrap* fx, double delay) {
    if (fx != nullptr && delay > 0)
        fx->delay(delay);
}

}  // namespace

void DrawDuckPart(kestrel::Render2D& render, kestrel::DisplayObject* picture,
                  kestrel::PropTransform2D& part, double dx, double dy, double alpha) {
    if (picture == nullptr)
        return;
    kestrel::Transform2D at;
    part.fillTransform(at);
    at.setPosition(at.x() + dx, at.y() + dy);
    render.pushMatrix(at.matrix());
    render.prerender(picture);
    render.pushTransform(picture->transform().matrix(), picture->red(), picture->green(),
                         picture->blue(), picture->alpha() * alpha, picture->blend());
    render.render(picture);
    render.popTransform();
    render.popMatrix();
}

DuckObject* DuckObject::Make(GameField&, int32_t, int32_t, const DuckPlacement& placement) {
    DuckObject* duck = Pool().Take();
    duck->disposed_ = false;
    duck->initializeBaseObject();
    duck->placement_ = placement;
    duck->createSelfView(0, SortLayer::CoverDucksItems);
    if (placement.reflectionMode == DuckPlacement::REFLECTION_MODE_FRONT)
        duck->createSelfView(1, SortLayer::CoverDucksReflectionFront);
    return duck;
}

void DuckObject::shake(double delay) {
    Delayed(runFXWithTargetTransform("CoverDucks_duck_shake_body", body), delay);
    Delayed(runFXWithTargetTransform("CoverDucks_duck_shake_wing", wing), delay);
    Delayed(runFXWithTargetTransform("CoverDucks_duck_shake_eye", eye), delay);
    Delayed(runFXWithTargetTransform("CoverDucks_duck_shake_shadow", shadow), delay);
    Delayed(
        runFXWithTargetTransform(placement_.reflectionMode == DuckPlacement::REFLECTION_MODE_FRONT
                                     ? "CoverDucks_duck_shake_reflection_front"
                                     : "CoverDucks_duck_shake_reflection",
                                 reflection),
        delay);
}

void DuckObject::renderSelf(int32_t id, GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    DuckResources& pictures = field->resources.duckResources();
    if (id == 1) {
        DrawDuckPart(render, pictures.duckReflectFront.get(), reflection, 5, 11,
                     AlphaOf(reflection));
        return;
    }
    if (placement_.reflectionMode == DuckPlacement::REFLECTION_MODE_NORMAL)
        DrawDuckPart(render, pictures.duckReflectBox.get(), reflection, 9, 26, AlphaOf(reflection));
    DrawDuckPart(render, pictures.duckShadow.get(), shadow, 6, -14, AlphaOf(shadow));
    const int32_t k = placement_.extraShadowIndex - 1;
    kestrel::DisplayObject* extra = nullptr;
    if (placement_.extraShadowSource == DuckPlacement::EXTRA_SHADOW_SOURCE_5 && k >= 0 &&
        k < static_cast<int32_t>(pictures.shadows5.size()))
        extra = pictures.shadows5[static_cast<size_t>(k)].get();
    else if (placement_.extraShadowSource == DuckPlacement::EXTRA_SHADOW_SOURCE_8 && k >= 0 &&
             k < static_cast<int32_t>(pictures.shadows8.size()))
        extra = pictures.shadows8[static_cast<size_t>(k)].get();
    DrawDuckPart(render, extra, body, placement_.extraShadowX, placement_.extraShadowY, 1);
    DrawDuckPart(render, pictures.duckBody.get(), body, DuckPlacement::BodyOffsetX,
                 DuckPlacement::BodyOffsetY, 1);
    DrawDuckPart(render, pictures.duckWing.get(), wing, 17, -18, 1);
    DrawDuckPart(render, pictures.duckEye.get(), eye, 13, -62, 1);
}

void DuckObject::dispose() {
    if (!kestrel::FreeList<DuckObject>::isLive(this) || disposed_)
        throw kestrel::Error("double free");
    disposed_ = true;
    destroy();
    Pool().Give(this);
}

}  // namespace match3
