/*
 * Draws one duck from its parts and shakes them. Make copies the seat's placement and, for a front
 * reflection, adds view 1; renderSelf then draws that reflection in view 1 and everything else in
 * view 0. shake starts one effect for each part transform, and DrawDuckPart, which the bath uses
 * as well, combines the part's current values with a fixed offset and the picture's own transform.
 */
#include "match3/game/field/tile/duck/DuckObject.h"

#include <numbers>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "fx/combinators/FXWrap.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/duck/DuckBathObject.h"
#include "match3/game/field/tile/duck/DuckResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Matrix2D.h"
#include "math/Transform2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<DuckObject>& Pool() {
    return kestrel::FreeList<DuckObject>::Shared();
}

// The current value: the base itself while no animation layer is on the property.
double Now(kestrel::NumberProperty& property) {
    return property.hasLayers() ? property.render() : property.base();
}

double AlphaOf(kestrel::PropTransform2D& part) {
    return Now(part.alpha);
}

// An effect call may answer null, and a delay of zero or less leaves the effect to start at once.
void Delayed(kestrel::FXWrap* fx, double delay) {
    if (fx != nullptr && delay > 0)
        fx->delay(delay);
}

}  // namespace

// The offset is added to the part's position and is neither scaled nor turned with the part: x 3,
// scale 2 and dx 17 put the picture's origin at 20. Of the part's values only alpha is left out,
// so callers pass it in themselves.
void DrawDuckPart(kestrel::Render2D& render, kestrel::DisplayObject* picture,
                  kestrel::PropTransform2D& part, double dx, double dy, double alpha) {
    if (picture == nullptr)
        return;
    // Part angles are in degrees: 90 becomes pi / 2.
    const double turn = Now(part.angle) * std::numbers::pi / 180;
    kestrel::Matrix2D at;
    if (turn == 0) {
        // An unturned part, the one every still frame draws: the matrix a Transform2D of the
        // part's values makes (cos 1, sin the signed zero), without its bookkeeping.
        const double scaleX = Now(part.scaleX);
        const double scaleY = Now(part.scaleY);
        at.a = scaleX * 1.0;
        at.b = scaleY * (0.0 * 1.0 - turn);
        at.c = scaleX * turn;
        at.d = scaleY * (0.0 * turn + 1.0);
        at.tx = Now(part.x) + dx;
        at.ty = Now(part.y) + dy;
    } else {
        kestrel::Transform2D turned;
        part.fillTransform(turned);
        turned.setPosition(turned.x() + dx, turned.y() + dy);
        at.copyFrom(turned.matrix());
    }
    render.pushMatrix(at);
    render.prerender(picture);
    // The picture's own transform and colour apply inside the part's matrix, so its alpha is
    // multiplied by the given one, not replaced. The two pops below must mirror the two pushes.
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
    // Only this mode needs view 1, since the normal reflection is drawn in view 0 with the rest of
    // the duck.
    if (placement.reflectionMode == DuckPlacement::REFLECTION_MODE_FRONT)
        duck->createSelfView(1, SortLayer::CoverDucksReflectionFront);
    return duck;
}

void DuckObject::shake(double delay) {
    // Every hit shakes every duck left: the names are made once.
    static const std::string Body = "CoverDucks_duck_shake_body";
    static const std::string Wing = "CoverDucks_duck_shake_wing";
    static const std::string Eye = "CoverDucks_duck_shake_eye";
    static const std::string Shadow = "CoverDucks_duck_shake_shadow";
    static const std::string Reflection = "CoverDucks_duck_shake_reflection";
    static const std::string ReflectionFront = "CoverDucks_duck_shake_reflection_front";
    // All five effects take the same delay, so the parts of one duck stay in step.
    Delayed(runFXWithTargetTransform(Body, body), delay);
    Delayed(runFXWithTargetTransform(Wing, wing), delay);
    Delayed(runFXWithTargetTransform(Eye, eye), delay);
    Delayed(runFXWithTargetTransform(Shadow, shadow), delay);
    // Both reflection effects drive the same transform; the mode only decides which of them runs.
    Delayed(runFXWithTargetTransform(
                placement_.reflectionMode == DuckPlacement::REFLECTION_MODE_FRONT ? ReflectionFront
                                                                                  : Reflection,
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
    // A front-mode duck skips this, or its reflection would be drawn in both views. From here on
    // the order of the calls is the painting order, from the shadows up to the eye.
    if (placement_.reflectionMode == DuckPlacement::REFLECTION_MODE_NORMAL)
        DrawDuckPart(render, pictures.duckReflectBox.get(), reflection, 9, 26, AlphaOf(reflection));
    DrawDuckPart(render, pictures.duckShadow.get(), shadow, 6, -14, AlphaOf(shadow));
    // The placement counts its shadow pictures from 1, so index 3 picks element 2. The default
    // index 0 gives -1, which fails the range checks and leaves extra null, and DrawDuckPart then
    // draws nothing.
    const int32_t k = placement_.extraShadowIndex - 1;
    kestrel::DisplayObject* extra = nullptr;
    if (placement_.extraShadowSource == DuckPlacement::EXTRA_SHADOW_SOURCE_5 && k >= 0 &&
        k < static_cast<int32_t>(pictures.shadows5.size()))
        extra = pictures.shadows5[static_cast<size_t>(k)].get();
    else if (placement_.extraShadowSource == DuckPlacement::EXTRA_SHADOW_SOURCE_8 && k >= 0 &&
             k < static_cast<int32_t>(pictures.shadows8.size()))
        extra = pictures.shadows8[static_cast<size_t>(k)].get();
    // Drawn under the body's transform, so the extra shadow moves with the body when it shakes.
    DrawDuckPart(render, extra, body, placement_.extraShadowX, placement_.extraShadowY, 1);
    // Create takes this same offset off the seat, so the body lands where the layout put it.
    // Create(30, 10) gives the origin (22, 25.5), and adding (8, -35.5) brings the body to (30,
    // -10).
    DrawDuckPart(render, pictures.duckBody.get(), body, DuckPlacement::BodyOffsetX,
                 DuckPlacement::BodyOffsetY, 1);
    DrawDuckPart(render, pictures.duckWing.get(), wing, 17, -18, 1);
    DrawDuckPart(render, pictures.duckEye.get(), eye, 13, -62, 1);
}

void DuckObject::dispose() {
    // The flag catches a second call made while destroy is still running, before the pool has the
    // duck back.
    if (!kestrel::FreeList<DuckObject>::isLive(this) || disposed_)
        throw kestrel::Error("double free");
    disposed_ = true;
    destroy();
    Pool().Give(this);
}

}  // namespace match3
