/*
 * Joins the bird's state animations, its picture and the object it rides on. The animations run in
 * states_, which calls back through the BirdStates::Bird overrides to switch the picture in
 * viewState_ and to ask whether the bird wants to sleep, answered from targetState_. While target_
 * is set, the container's matrix and alpha are combined with the target's; on detaching, the
 * combined values are written into the bird's own container. prerender passes the result to the
 * view proxy, for which render draws the picture.
 */
#include "match3/game/field/nest/SleepyBird.h"

#include <memory>

#include "display/render/Render2D.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/object/BaseFieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Transform2D.h"
#include "utils/FreeList.h"

namespace match3 {

using kestrel::Record;

namespace {

kestrel::FreeList<SleepyBird>& Pool() {
    return kestrel::FreeList<SleepyBird>::Shared();
}

}  // namespace

SleepyBird* SleepyBird::Make(int32_t status) {
    // Checked before the pool is touched, so a refused status takes no bird. The status later
    // serves as an index in render, which is why other values cannot be let through.
    if (status != STATUS_AWAKE && status != STATUS_ASLEEP)
        throw kestrel::KestrelError("bad_bird_status",
                                    "SleepyBird.Make: unknown status $(status) (0 awake, 1 asleep)",
                                    std::make_shared<Record>(Record{{"status", status}}));
    SleepyBird* bird = Pool().Take();
    bird->initializeBird(status);
    return bird;
}

SleepyBird::SleepyBird()
    : states_(*this, *this, *this, "SleepyBird: a state animation needs the bird on a field") {
    takesPreupdate_ = true;
}

void SleepyBird::initializeBird(int32_t status) {
    view_ = ObjectViewProxy::Make(this, SortLayer::CoverNestItems);
    // Both states are set before states_.start, which is given the picture's state and may ask
    // birdWantsSleep.
    targetState_ = status;
    viewState_ = status;
    initializeFieldObject();
    states_.start(viewState_ == STATUS_ASLEEP);
    target_ = nullptr;
}

void SleepyBird::showBird(bool visible) {
    view_->setVisible(visible);
}

void SleepyBird::onLevelDestroyed() {
    states_.onLevelDestroyed();
    viewState_ = STATUS_AWAKE;
    targetState_ = STATUS_AWAKE;
}

void SleepyBird::onLevelRestored() {
    states_.onLevelRestored();
    // viewState_ is not set here, unlike on waking: the sleeping picture comes when states_ calls
    // birdStartsSleeping.
    targetState_ = STATUS_ASLEEP;
}

double SleepyBird::nudge() {
    return states_.nudge();
}

void SleepyBird::preupdate(double dt) {
    states_.preupdate(dt);
}

// Follows the targets upward from the object, through birds and base objects alike; another kind
// of object ends the chain. If nest N rides on this bird, the walk goes from N to the bird and
// answers true.
bool SleepyBird::ridesOnThis(const FieldObject& object) const {
    // Every attach of a bird or a multi-view object is checked, so the chain has no cycle.
    for (const FieldObject* link = &object; link;) {
        if (link == this)
            return true;
        if (const auto* bird = dynamic_cast<const SleepyBird*>(link))
            link = bird->target_;
        else if (const auto* base = dynamic_cast<const BaseFieldObject*>(link))
            link = base->target();
        else
            link = nullptr;
    }
    return false;
}

void SleepyBird::snapToTarget() {
    kestrel::Matrix2D carried;
    target_->getConcatenatedContainerMatrix(carried);
    kestrel::Transform2D own;
    getContainerTransform(own);
    kestrel::Transform2D placed;
    placed.setMatrix(carried);
    // The bird's own transform is applied within the target's. With the target's container moved
    // to x 300, unscaled and unturned, and the bird at x 45 in it, the bird's container ends at x
    // 345.
    placed.append(own.matrix(), placed);
    placed.invalidateDecomposition();
    kestrel::PropTransform2D& container = *containerTransform();
    container.resetToTransform(placed);
    container.alpha.setBase(container.alpha.base() * target_->concatenatedContainerAlpha());
}

void SleepyBird::attachTo(FieldObject* target) {
    if (target_) {
        // The snap reads target_, so it must come before target_ is cleared.
        snapToTarget();
        target_->unlisten(*this);
        target_ = nullptr;
    }
    if (!target)
        return;
    // Two objects riding on each other would make concatenatedContainerAlpha ask back and forth
    // without end.
    if (ridesOnThis(*target)) {
        kestrel::Log.error(LogSender,
                           "$(class) can't be attached to itself or to an object riding on it",
                           Record{{"class", className()}});
        return;
    }
    target_ = target;
    target_->listen(*this);
}

void SleepyBird::onDisposed(FieldObject& object) {
    // The bird listens to its state effect as well as to its target, so states_ is asked first
    // whether the object was the effect.
    if (states_.forgetEffect(object))
        return;
    // Detaching still reads the target's container matrix and alpha, so a target must report its
    // disposal while these can be read.
    if (&object == target_)
        attachTo(nullptr);
}

void SleepyBird::onTagNotified(FieldObject&, const std::string&, const std::string&) {}

void SleepyBird::onPrimaryViewChanged(FieldObject&, ObjectView*, ObjectView*) {}

void SleepyBird::render(ObjectViewProxy&, GameField* owner, kestrel::Render2D& render) {
    if (!owner)
        return;
    // viewState_ is used directly as the index, so the order of chip_birds has to match
    // STATUS_AWAKE and STATUS_ASLEEP.
    const auto& picture = owner->resources.chip_birds[static_cast<size_t>(viewState_)];
    if (picture)
        render.render(picture.get());
}

void SleepyBird::prerender() {
    getConcatenatedMatrix(view_->matrix());
    view_->setAlpha(concatenatedAlpha());
}

ObjectView* SleepyBird::primaryView() const {
    return view_;
}

void SleepyBird::onOrderTokenChanged(OrderToken* token) {
    view_->setToken(token);
}

void SleepyBird::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    field.viewContainer.addView(*view_);
}

void SleepyBird::onRemovedFromField() {
    // The view is taken out before the base call, while field() still names the container that
    // holds it.
    if (GameField* owner = field())
        owner->viewContainer.removeView(*view_);
    FieldObject::onRemovedFromField();
}

void SleepyBird::getConcatenatedContainerMatrix(kestrel::Matrix2D& matrix) {
    if (!target_)
        FieldObject::getConcatenatedContainerMatrix(matrix);
    else
        getContainerMatrixOn(*target_, matrix);
}

double SleepyBird::concatenatedContainerAlpha() {
    // The two values multiply: a bird at 0.8 on a target at 0.5 is drawn at 0.4.
    const double own = FieldObject::concatenatedContainerAlpha();
    return target_ ? own * target_->concatenatedContainerAlpha() : own;
}

void SleepyBird::destroy() {
    // Detaching comes before the base destroy because it reads and writes the container transform.
    // It also takes the bird off the target's listeners, so the target does not go on notifying a
    // pooled bird.
    if (target_)
        attachTo(nullptr);
    // The effect rides on the bird's view and ends when the view goes; a pooled bird must not
    // hear of its end.
    states_.unwatchEffect();
    FieldObject::destroy();
    states_.release();
    if (view_) {
        view_->dispose();
        view_ = nullptr;
    }
}

void SleepyBird::dispose() {
    if (!kestrel::FreeList<SleepyBird>::isLive(this))
        throw kestrel::Error("double free");
    destroy();
    Pool().Give(this);
}

}  // namespace match3
