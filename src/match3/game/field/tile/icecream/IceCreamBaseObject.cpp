/*
 * Draws the base of an ice cream and its loose ice, and holds the drawing helpers that the balls
 * use too. Make creates three self views, and renderSelf is called with the id of one to draw that
 * depth layer. The shake effects write to the part transforms and renderSelf reads them on the
 * next draw, so the index of an ice piece must mean the same in the transforms, the offsets and
 * the shake names.
 */
#include "match3/game/field/tile/icecream/IceCreamBaseObject.h"

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Transform2D.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<IceCreamBaseObject>& Pool() {
    return kestrel::FreeList<IceCreamBaseObject>::Shared();
}

}  // namespace

// Animation layers on the alpha are evaluated when there are some; otherwise the plain base value
// is used.
double IceCreamPartAlpha(kestrel::PropTransform2D& part) {
    return part.alpha.hasLayers() ? part.alpha.render() : part.alpha.base();
}

// Nests two transforms: the part's matrix outside, the picture's own transform and colour inside.
// The picture is shared, so the extra alpha is multiplied in for this draw and not stored in it.
void DrawIceCreamPart(kestrel::Render2D& render, kestrel::DisplayObject* picture,
                      kestrel::PropTransform2D* part, double dx, double dy, double alpha) {
    if (picture == nullptr)
        return;
    kestrel::Transform2D at;
    if (part != nullptr)
        part->fillTransform(at);
    // The offset is added after the part transform is filled, so a part's scale or rotation does
    // not change it: a part at (2, 3) with the offset (0, 14) draws at (2, 17).
    at.setPosition(at.x() + dx, at.y() + dy);
    render.pushMatrix(at.matrix());
    render.prerender(picture);
    render.pushTransform(picture->transform().matrix(), picture->red(), picture->green(),
                         picture->blue(), picture->alpha() * alpha, picture->blend());
    render.render(picture);
    // Each push needs its pop, in reverse order, or the following pictures would be drawn under
    // this one's transform.
    render.popTransform();
    render.popMatrix();
}

IceCreamBaseObject* IceCreamBaseObject::Make(GameField&) {
    IceCreamBaseObject* base = Pool().Take();
    base->disposed_ = false;
    base->initializeBaseObject();
    base->createSelfView(IDBase, SortLayer::CoverIceCreamBase);
    base->createSelfView(IDMiddle, SortLayer::CoverIceCreamMiddle);
    base->createSelfView(IDFront, SortLayer::CoverIceCreamFront);
    return base;
}

void IceCreamBaseObject::shake() {
    // Names made once: every hit shakes the base.
    static const std::string Shake = "IceCream_collect_base";
    static const std::string ShadowShake = "IceCream_collect_base_shadow";
    runFXWithTargetTransform(Shake, baseTransform);
    runFXWithTargetTransform(ShadowShake, shadowTransform);
    GameField* f = field();
    // The ice effect names come from the field's resources, so without a field just the base and
    // its shadow shake.
    if (f == nullptr)
        return;
    const IceCreamResources& pictures = f->resources.iceCreamResources();
    // Name k drives transform k, so iceShakeFunctions needs a name for each of the NumIce pieces.
    for (size_t k = 0; k < iceTransforms.size(); ++k)
        runFXWithTargetTransform(pictures.iceShakeFunctions[k], iceTransforms[k]);
}

// The draw calls run from back to front within a layer, so their order decides what covers what.
void IceCreamBaseObject::renderSelf(int32_t id, GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    IceCreamResources& pictures = field->resources.iceCreamResources();
    const auto ice = [&](size_t k, kestrel::DisplayObject* picture) {
        DrawIceCreamPart(render, picture, &iceTransforms[k], IceOffset[k].x, IceOffset[k].y, 1);
    };
    if (id == IDBase) {
        DrawIceCreamPart(render, pictures.baseShadow.get(), &shadowTransform, BaseOffset.x,
                         BaseOffset.y, IceCreamPartAlpha(shadowTransform));
        DrawIceCreamPart(render, pictures.base.get(), &baseTransform, BaseOffset.x, BaseOffset.y,
                         IceCreamPartAlpha(baseTransform));
        for (size_t j = 0; j < pictures.iceBack.size(); ++j)
            ice(j, pictures.iceBack[j].get());
    } else if (id == IDMiddle) {
        // The ice pieces share one numbering: back pieces start at 0, middle ones at NumIceBack,
        // and front ones after both. The first middle piece therefore uses transform and offset
        // NumIceBack, not 0.
        for (size_t j = 0; j < pictures.iceMiddle.size(); ++j)
            ice(IceCreamResources::NumIceBack + j, pictures.iceMiddle[j].get());
    } else {
        for (size_t j = 0; j < pictures.iceFront.size(); ++j)
            ice(IceCreamResources::NumIceBack + IceCreamResources::NumIceMiddle + j,
                pictures.iceFront[j].get());
        // Drawn after the front ice to cover it, and under baseTransform like the base picture, so
        // that the two halves move as one.
        DrawIceCreamPart(render, pictures.baseFront.get(), &baseTransform, BaseOffset.x,
                         BaseOffset.y, IceCreamPartAlpha(baseTransform));
    }
}

void IceCreamBaseObject::dispose() {
    if (!kestrel::FreeList<IceCreamBaseObject>::isLive(this) || disposed_)
        throw kestrel::Error("double free");
    // Marked before destroy(), so a nested dispose() throws.
    disposed_ = true;
    destroy();
    Pool().Give(this);
}

}  // namespace match3
