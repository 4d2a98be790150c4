/*
 * Each view pairs a pooled shell with one instance of its idle template. Take fetches the shell
 * and initializeAlt starts the instance; update and doOwnRender then forward to it. dispose runs
 * the other way, releasing the instance and template before the shell returns to its pool.
 */
#include "match3/game/field/chip/alt/ChipViewAlt.h"

#include <utility>

#include "display/atlas/ParticleEffectTemplate.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// The live views hold heap storage (the template and its instance); idle ones none.
template <class T>
kestrel::FreeList<T>& Pool() {
    return kestrel::FreeList<T>::Shared();
}

}  // namespace

void ChipViewAlt::initializeAlt(Template idle) {
    initializeChip();
    template_ = std::move(idle);
    // Without a template the reference is empty, which update, doOwnRender and releaseAlt each
    // test for.
    instance_ = template_ ? template_->createInstance() : kestrel::DisplayObjectRef();
}

void ChipViewAlt::releaseAlt() {
    if (kestrel::DisplayObjectRef instance = std::move(instance_))
        instance->dispose();
    template_.reset();
}

void ChipViewAlt::update(double dt) {
    ChipView::update(dt);
    if (instance_)
        instance_->update(dt);
}

void ChipViewAlt::doOwnRender(GameField*, kestrel::Render2D& render) {
    if (!instance_)
        return;
    kestrel::DisplayObject& shown = *instance_;
    render.prerender(&shown);
    // The instance's own matrix, colour and blend apply only between this push and the matching
    // pop.
    render.pushTransform(shown.transform().matrix(), shown.red(), shown.green(), shown.blue(),
                         shown.alpha(), shown.blend());
    render.render(&shown);
    render.popTransform();
}

template <class Kind>
Kind* PooledAltView<Kind>::Take(Template idle) {
    Kind* view = Pool<Kind>().Take();
    view->initializeAlt(std::move(idle));
    return view;
}

template <class Kind>
void PooledAltView<Kind>::dispose() {
    auto* self = static_cast<Kind*>(this);
    // Checked before anything is released, so a second dispose throws with the view untouched.
    if (!kestrel::FreeList<Kind>::isLive(self))
        throw kestrel::Error("double free");
    releaseAlt();
    destroy();
    Pool<Kind>().Give(self);
}

ChipViewAltLine* ChipViewAltLine::Make(const Direction& direction, Template idle) {
    ChipViewAltLine* view = Take(std::move(idle));
    // Only the address is kept, so the direction must outlive the view and its clones.
    view->direction_ = &direction;
    return view;
}

// The template bodies are defined in this source file, so a new kind needs its own line here to
// link.
template class PooledAltView<ChipViewAltMine>;
template class PooledAltView<ChipViewAltBomb>;
template class PooledAltView<ChipViewAltOmni>;
template class PooledAltView<ChipViewAltLine>;

}  // namespace match3
