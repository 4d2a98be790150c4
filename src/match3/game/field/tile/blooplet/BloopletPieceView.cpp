/*
 * Animates the four blooplets of a box and draws them between its pictures. Growth and loss only
 * flip one blooplet's wish; the next update compares that wish with the settled state, starts a
 * particle effect and settles the state once the effect is dead. Drawing follows the state: a
 * still picture when up, the effect while moving, nothing when down. Without regular updates a
 * change therefore neither appears nor finishes.
 */
#include "match3/game/field/tile/blooplet/BloopletPieceView.h"

#include "display/atlas/ParticleEffectTemplate.h"
#include "display/particles/ParticleEffectObject.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<BloopletPieceView>& Pool() {
    return kestrel::FreeList<BloopletPieceView>::Shared();
}

// Skips an effect that is already disposed, and clears the reference so that a second call does
// nothing.
void Release(kestrel::DisplayObjectRef& effect) {
    if (effect && !effect->disposed())
        effect->dispose();
    effect.reset();
}

}  // namespace

// Sets wish and state together, so the next update sees no difference and plays no animation; a
// leftover effect is dropped.
void BloopletPieceView::BloopletBloop::setActiveInstant(bool value) {
    active = value;
    state = value ? STATE_UP : STATE_DOWN;
    Release(effect);
}

void BloopletPieceView::BloopletBloop::update(const FieldResourceCatalogue& pictures, double dt) {
    const size_t i = static_cast<size_t>(index);
    // Only settled states react to the wish. A blooplet wished back while going down first reaches
    // STATE_DOWN, and the following update starts it upwards.
    if (state == STATE_UP && !active) {
        state = STATE_GOING_DOWN;
        if (pictures.coverBloopletBloopDisappear[i])
            effect = pictures.coverBloopletBloopDisappear[i]->createInstance();
    } else if (state == STATE_DOWN && active) {
        state = STATE_GOING_UP;
        if (pictures.coverBloopletBloopAppear[i])
            effect = pictures.coverBloopletBloopAppear[i]->createInstance();
    }
    if (state != STATE_GOING_UP && state != STATE_GOING_DOWN)
        return;
    // The cast gives null for an empty effect, which is how a missing template falls through to
    // settling in this same call.
    auto* particles = dynamic_cast<kestrel::ParticleEffectObject*>(effect.get());
    if (particles != nullptr) {
        particles->updateSystems(dt);
        if (!particles->isDead())
            return;
    }
    // Without an animation the move settles at once.
    Release(effect);
    state = state == STATE_GOING_UP ? STATE_UP : STATE_DOWN;
}

BloopletPieceView* BloopletPieceView::Make(int32_t actives) {
    BloopletPieceView* view = Pool().Take();
    view->initializeTileView(SortLayer::CoverBlooplet);
    for (int32_t i = 0; i < Bloops; ++i) {
        BloopletBloop& bloop = view->bloops_[static_cast<size_t>(i)];
        bloop.index = i;
        // With 3 actives the bound is 4 - 3 = 1, so blooplets 1, 2 and 3 start up and 0 starts
        // down.
        bloop.setActiveInstant(i >= Bloops - actives);
    }
    view->numActives_ = actives;
    return view;
}

void BloopletPieceView::grow() {
    // A full box does not grow: blooplet 4 - 5 does not exist.
    if (numActives_ >= Bloops)
        return;
    ++numActives_;
    // The count is raised first: from 2 to 3 it activates blooplet 4 - 3 = 1.
    bloops_[static_cast<size_t>(Bloops - numActives_)].setActive(true);
}

void BloopletPieceView::destroyLevel() {
    if (numActives_ <= 0)
        return;
    // The index is taken before the count drops, the reverse of grow, so a loss from 3 switches
    // off the same blooplet 1 that growth to 3 switched on.
    bloops_[static_cast<size_t>(Bloops - numActives_)].setActive(false);
    --numActives_;
}

void BloopletPieceView::updateBlooplet(GameField& field, double dt) {
    for (BloopletBloop& bloop : bloops_)
        bloop.update(field.resources, dt);
}

void BloopletPieceView::drawBloop(GameField& field, kestrel::Render2D& render, int32_t i) {
    BloopletBloop& bloop = bloops_[static_cast<size_t>(i)];
    if (bloop.state == BloopletBloop::STATE_DOWN)
        return;
    kestrel::DisplayObject* shown =
        bloop.state == BloopletBloop::STATE_UP
            ? field.resources.coverBlooplets[static_cast<size_t>(i)].get()
            : bloop.effect.get();
    if (shown == nullptr)
        return;
    render.prerender(shown);
    // Must be matched by the pop below, or later pictures would inherit this blooplet's matrix,
    // colour and blend.
    render.pushTransform(shown->transform().matrix(), shown->red(), shown->green(), shown->blue(),
                         shown->alpha(), shown->blend());
    render.render(shown);
    render.popTransform();
}

void BloopletPieceView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (field == nullptr)
        return;
    const FieldResourceCatalogue& pictures = field->resources;
    if (pictures.coverBloopletBox)
        render.render(pictures.coverBloopletBox.get());
    // The call order is the depth order: the back mask covers blooplets 0 and 1 but lies beneath 2
    // and 3.
    drawBloop(*field, render, 0);
    drawBloop(*field, render, 1);
    if (pictures.coverBloopletMaskBack)
        render.render(pictures.coverBloopletMaskBack.get());
    drawBloop(*field, render, 2);
    drawBloop(*field, render, 3);
    if (pictures.coverBloopletMaskFront)
        render.render(pictures.coverBloopletMaskFront.get());
}

void BloopletPieceView::dispose() {
    if (!kestrel::FreeList<BloopletPieceView>::isLive(this))
        throw kestrel::Error("double free");
    // The blooplets outlive this use of the view, so a running effect would otherwise stay held
    // while the view sits in the pool.
    for (BloopletBloop& bloop : bloops_)
        Release(bloop.effect);
    destroy();
    Pool().Give(this);
}

}  // namespace match3
