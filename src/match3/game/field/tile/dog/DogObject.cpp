/*
 * Shows a dog that rests on a shared idle picture or plays a timed animation while it eats.
 * openMouth picks a state and update counts its timer down; both go through enter, which stores
 * state and timer and has the view swap its animation for the one Animation names. The view holds
 * that single animation, advances it, and falls back to the idle picture whenever it has none.
 * Both classes are pooled, so Make sets again what an earlier use may have left, and a second
 * dispose of the same use throws.
 */
#include "match3/game/field/tile/dog/DogObject.h"

#include "display/atlas/DisplayCollection.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// An animation instance has its own matrix, tint, alpha and blend, so these are pushed around the
// drawing and popped afterwards to leave the render state as it was.
void DrawInstance(kestrel::Render2D& render, kestrel::DisplayObject& shown) {
    render.prerender(&shown);
    render.pushTransform(shown.transform().matrix(), shown.red(), shown.green(), shown.blue(),
                         shown.alpha(), shown.blend());
    render.render(&shown);
    render.popTransform();
}

}  // namespace

DogView* DogView::Make() {
    DogView* view = kestrel::FreeList<DogView>::Shared().Take();
    view->initializeTileView(SortLayer::CoverDog);
    view->effect_.reset();
    return view;
}

void DogView::setEffect(GameField& field, const char* name) {
    // The old animation goes before the early return below, so a null name, as for the idle state,
    // ends with no effect.
    if (kestrel::DisplayObjectRef old = std::move(effect_))
        if (!old->disposed())
            old->dispose();
    kestrel::DisplayCollection* display = field.resources.display;
    if (!name || !display)
        return;
    const kestrel::DisplayTemplatePtr made = display->getTemplate(std::string(EffectPrefix) + name);
    // An instance of the null template would fill effect_ and so keep the idle picture from being
    // drawn.
    if (made && made != display->nullTemplate())
        effect_ = made->createInstance();
}

void DogView::updateCellLayerView(GameField&, double dt) {
    if (effect_)
        effect_->update(dt);
}

void DogView::doOwnRender(GameField* field, kestrel::Render2D& render) {
    if (effect_) {
        DrawInstance(render, *effect_);
        return;
    }
    if (field)
        if (kestrel::DisplayObject* idle = field->resources.dogResources.dogIdle.get())
            render.render(idle);
}

ObjectView* DogView::clone() const {
    // The running animation is not carried over: the copy shows the idle picture even while this
    // view plays an effect.
    return Make();
}

void DogView::destroy() {
    if (kestrel::DisplayObjectRef old = std::move(effect_))
        if (!old->disposed())
            old->dispose();
    CellLayerView::destroy();
}

void DogView::dispose() {
    if (!kestrel::FreeList<DogView>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    kestrel::FreeList<DogView>::Shared().Give(this);
}

const char* DogObject::Animation(int32_t state) {
    switch (state) {
        case StateIdleToMouthOpen:
            return "DogIdleToMouthOpen";
        case StateMouthOpenToChewing:
            return "DogMouthOpenToChewing";
        case StateChewing:
            return "DogChewing";
        case StateChewingToMouthOpen:
            return "DogChewingToMouthOpen";
        case StateChewingToIdle:
            return "DogChewingToIdle";
        default:
            return nullptr;
    }
}

DogObject* DogObject::Make(CoverDog& cover) {
    DogView* view = DogView::Make();
    DogObject* object = kestrel::FreeList<DogObject>::Shared().Take();
    object->initializeTile(*view, 0);
    object->cover_ = &cover;
    object->state_ = StateIdle;
    object->timer_.reset();
    return object;
}

DogView* DogObject::dogView() const {
    return static_cast<DogView*>(view());
}

void DogObject::enter(int32_t state, std::optional<double> timer) {
    state_ = state;
    timer_ = timer;
    // Off a field only the state and timer change, and the animation that goes with them is not
    // made until a later enter.
    if (GameField* owner = field())
        if (DogView* shown = dogView())
            shown->setEffect(*owner, Animation(state));
}

void DogObject::openMouth(bool isFirst) {
    if (!isFirst) {
        enter(StateMouthOpenToChewing, 0.5);
        return;
    }
    // A dog whose mouth is busy with an earlier chain opens it from chewing; any other state,
    // including the way back to idle, starts from the closed mouth.
    if (state_ == StateMouthOpenToChewing || state_ == StateChewing ||
        state_ == StateChewingToMouthOpen)
        enter(StateChewingToMouthOpen, 0.2);
    else
        enter(StateIdleToMouthOpen, 0.2);
}

void DogObject::update(double dt) {
    CellLayerObject::update(dt);
    if (!timer_)
        return;
    *timer_ -= dt;
    // A timer at exactly 0 still holds the state; the next update with a positive dt ends it.
    if (*timer_ >= 0)
        return;
    // With 0.1 left and a dt of 0.3 the overshoot is 0.2, so a following 0.5 starts at 0.3. An
    // overshoot longer than the next time makes that timer negative, and the state after it is
    // entered at the next update, one state per call.
    const double overshoot = -*timer_;
    timer_.reset();
    int32_t next = StateIdle;
    std::optional<double> time;
    switch (state_) {
        case StateIdleToMouthOpen:
            next = StateMouthOpenToChewing;
            time = 0.5;
            break;
        case StateMouthOpenToChewing:
            next = StateChewing;
            time = 2;
            break;
        case StateChewing:
            next = StateChewingToIdle;
            time = 0.5;
            break;
        case StateChewingToMouthOpen:
            next = StateMouthOpenToChewing;
            time = 0.5;
            break;
        default:
            break;
    }
    // The overshoot is taken from the next timer once.
    if (time && *time > 0)
        *time -= overshoot;
    enter(next, time);
}

void DogObject::dispose() {
    if (!kestrel::FreeList<DogObject>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    cover_ = nullptr;
    timer_.reset();
    kestrel::FreeList<DogObject>::Shared().Give(this);
}

}  // namespace match3
