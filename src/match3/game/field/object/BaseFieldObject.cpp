/*
 * Shows a field object through a set of views and lets it ride on another object, either on that
 * object's container or as children of its primary view. attachToObject makes the tie, while
 * detach and the listener callbacks end it, keeping target_ and attachType in step. prerender
 * hands the combined matrix and alpha to the views, but skips the work when the change counters
 * equal those of the last drawn frame. Code that changes the tie or the set of views must
 * therefore raise tieChanges_, or the views would keep an outdated placement.
 */
#include "match3/game/field/object/BaseFieldObject.h"

#include "error/Error.h"
#include "error/KestrelError.h"
#include "fx/combinators/FXZero.h"
#include "log/Logger.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "math/Transform2D.h"

namespace match3 {

using kestrel::Log;
using kestrel::Record;

// moreViews_ is filled only once firstView_ is set, so a null first view means there are none. The
// callback must not add views, since the loop walks moreViews_ itself.
template <class F>
void BaseFieldObject::eachView(F f) const {
    if (!firstView_)
        return;
    f(*firstView_);
    for (ObjectView* view : moreViews_)
        f(*view);
}

void BaseFieldObject::initializeBaseObject() {
    initializeFieldObject();
    // drawn_ may still hold the key of an earlier use; the raised counter keeps it from matching
    // on the first frame.
    ++tieChanges_;
}

void BaseFieldObject::addView(ObjectView& view) {
    ++tieChanges_;
    if (!firstView_)
        firstView_ = &view;
    else
        moreViews_.push_back(&view);
}

ObjectView* BaseFieldObject::getViewByIndex(int32_t index) const {
    if (index < 0 || index >= viewCount())
        return nullptr;
    // Index 0 is firstView_ and index 1 is moreViews_[0]; with three views, index 3 has already
    // been answered with null.
    return index == 0 ? firstView_ : moreViews_[static_cast<size_t>(index) - 1];
}

int32_t BaseFieldObject::viewCount() const {
    return firstView_ ? static_cast<int32_t>(moreViews_.size()) + 1 : 0;
}

bool BaseFieldObject::ridesOnThis(const FieldObject& object) const {
    // The chain of targets is free of cycles, since every attach is checked here.
    for (const FieldObject* link = &object; link;) {
        if (link == this)
            return true;
        const auto* base = dynamic_cast<const BaseFieldObject*>(link);
        link = base ? base->target_ : nullptr;
    }
    return false;
}

BaseFieldObject* BaseFieldObject::attachToObject(FieldObject& object, int32_t type) {
    // An unknown request is refused before detach, so the throw leaves the present tie as it was.
    if (type < ATTACH_TO_CONTAINER || type > SNAP_POS_TO_CONTAINER)
        throw kestrel::KestrelError("bad_attach_request",
                                    "BaseFieldObject.attachToObject: unknown request $(type)",
                                    std::make_shared<Record>(Record{{"type", type}}));
    ++tieChanges_;
    // The former tie is given up here even if the new one is refused below, in which case the
    // object stays detached at the place it had.
    detach();
    // The requests are ordered, with the two lasting ties below SNAP_TO_CONTAINER. A snap only
    // places the object once: no target is kept, so later moves of the other object are not
    // followed.
    if (type >= SNAP_TO_CONTAINER) {
        snap(object, type);
        return this;
    }
    if (ridesOnThis(object)) {
        Log.error(LogSender, "$(class) can't be attached to itself or to an object riding on it",
                  Record{{"class", className()}});
        return this;
    }
    if (type == ATTACH_TO_VIEW && !object.primaryView()) {
        Log.error(LogSender, "$(class) can't be attached to the view of $(target), which has none",
                  Record{{"class", className()}, {"target", object.className()}});
        return this;
    }
    target_ = &object;
    // Listening is what lets onDisposed and onPrimaryViewChanged end or move the tie, so each path
    // that clears target_ has to unlisten too.
    object.listen(*this);
    if (type == ATTACH_TO_CONTAINER) {
        attachType = ATTACH_TYPE_CONTAINER;
        return this;
    }
    ObjectView* parent = object.primaryView();
    eachView([parent](ObjectView& view) { parent->addChild(view); });
    attachType = ATTACH_TYPE_VIEW;
    return this;
}

void BaseFieldObject::snap(FieldObject& object, int32_t type) {
    kestrel::Matrix2D carried;
    if (type == SNAP_TO_VIEW)
        object.getConcatenatedMatrix(carried);
    else
        object.getConcatenatedContainerMatrix(carried);
    kestrel::Transform2D own;
    getContainerTransform(own);
    kestrel::Transform2D placed;
    placed.setMatrix(carried);
    placed.append(own.matrix(), placed);
    placed.invalidateDecomposition();
    kestrel::PropTransform2D& container = *containerTransform();
    // Only the position is taken over here; scale, rotation and alpha stay the object's own. With
    // the other container merely moved to (100, 50) and this object at (10, 0), the result is
    // (110, 50).
    if (type == SNAP_POS_TO_CONTAINER) {
        container.x.reset(placed.x());
        container.y.reset(placed.y());
        return;
    }
    container.resetToTransform(placed);
    const double carriedAlpha =
        type == SNAP_TO_VIEW ? object.concatenatedAlpha() : object.concatenatedContainerAlpha();
    container.alpha.setBase(container.alpha.base() * carriedAlpha);
}

void BaseFieldObject::detach() {
    if (attachType == ATTACH_TYPE_DETACHED)
        return;
    if (attachType != ATTACH_TYPE_CONTAINER && attachType != ATTACH_TYPE_VIEW)
        throw kestrel::Error("can`t detach unknown attachType");
    ++tieChanges_;
    // The reference outlives target_, which is cleared before the final snap still needs the
    // object's matrix and alpha.
    FieldObject& former = *target_;
    const bool fromView = attachType == ATTACH_TYPE_VIEW;
    if (fromView)
        eachView([](ObjectView& view) { view.removeFromParent(); });
    former.unlisten(*this);
    target_ = nullptr;
    attachType = ATTACH_TYPE_DETACHED;
    // The kind of tie decides what is kept: a view rider takes over the view's matrix and alpha, a
    // container rider those of the container.
    snap(former, fromView ? SNAP_TO_VIEW : SNAP_TO_CONTAINER);
}

// Ends a view tie without the snap that detach makes, as the object is hidden rather than left in
// place. The caller must have checked that target_ is set.
void BaseFieldObject::hideAndForgetTarget() {
    ++tieChanges_;
    eachView([](ObjectView& view) {
        view.setSortLayer(SortLayer::Hide);
        view.removeFromParent();
    });
    target_->unlisten(*this);
    target_ = nullptr;
    attachType = ATTACH_TYPE_DETACHED;
}

void BaseFieldObject::onDisposed(FieldObject& object) {
    if (&object != target_)
        return;
    // A container rider stays on the board where it was, while a view rider loses the view that
    // carried it and is hidden.
    if (attachType == ATTACH_TYPE_VIEW)
        hideAndForgetTarget();
    else
        detach();
}

void BaseFieldObject::onTagNotified(FieldObject&, const std::string&, const std::string&) {}

void BaseFieldObject::onPrimaryViewChanged(FieldObject& object, ObjectView*, ObjectView* newView) {
    if (&object != target_ || attachType != ATTACH_TYPE_VIEW)
        return;
    // Without a new view there is nothing to ride on: the object hides as on the target's end.
    if (!newView) {
        hideAndForgetTarget();
        return;
    }
    ++tieChanges_;
    // Only the parent of the views changes; target_ and attachType stay, so the object goes on
    // riding on the same target.
    eachView([newView](ObjectView& view) {
        view.removeFromParent();
        newView->addChild(view);
    });
}

void BaseFieldObject::markForRemovalAfterFX() {
    onEngineDropsRef();
    // A death effect already set is kept; FXZero takes the place only when there is none.
    if (!deadFX())
        setDeadFX(runCustomFX(&kestrel::FXZero::Instance));
}

// As long as the views' counters only rise, a change in one of them shows in the sum.
uint64_t BaseFieldObject::viewChanges() const {
    uint64_t sum = 0;
    eachView([&sum](const ObjectView& view) { sum += view.changes(); });
    return sum;
}

void BaseFieldObject::prerender() {
    // Run in every case: the target's effect on the views must not depend on the walk's order.
    if (target_)
        target_->prerender();
    if (!firstView_)
        return;
    // A target that cannot tell its changes leaves every frame on the full path.
    uint64_t chain = 0;
    // The target's key is asked for only on a container ride, where target_ is set; otherwise
    // chain stays 0 and the other counters decide.
    const bool keyed = attachType != ATTACH_TYPE_CONTAINER || target_->containerKey(chain);
    Drawn now;
    if (keyed) {
        now = Drawn{placementChanges(), limitChanges(), tieChanges_, chain, viewChanges()};
        if (now == drawn_)
            return;
    }
    kestrel::Matrix2D matrix;
    getConcatenatedMatrix(matrix);
    const double alpha = concatenatedAlpha();
    eachView([&matrix, alpha](ObjectView& view) {
        view.matrix().copyFrom(matrix);
        view.setAlpha(alpha);
    });
    if (!keyed) {
        // initializeBaseObject has raised tieChanges_ above 0, so a stored 0 does not match and
        // the next keyed frame is written in full.
        drawn_.ties = 0;
        return;
    }
    drawn_ = now;
    // The writes above may have raised the views' own counters. Keeping the sum taken before them
    // would make the next frame look changed and defeat the skip.
    drawn_.views = viewChanges();
}

// Gives a number that moves on when this container, its tie or something further up the chain has
// changed. If A rides on B and B moves, B's key rises, A then sees a new target key and raises its
// own. A key can be compared only with earlier keys of the same object.
bool BaseFieldObject::containerKey(uint64_t& key) {
    if (containerTransform() == nullptr)
        return false;
    uint64_t target = 0;
    if (attachType == ATTACH_TYPE_CONTAINER && !target_->containerKey(target))
        return false;
    // tieChanges_ is part of the comparison because a new target could happen to have the same key
    // as the former one.
    const ChainSeen now{containerTransform()->changes(), tieChanges_, target};
    if (!(now == chainSeen_)) {
        chainSeen_ = now;
        ++chainKey_;
    }
    key = chainKey_;
    return true;
}

void BaseFieldObject::onOrderTokenChanged(OrderToken* token) {
    eachView([token](ObjectView& view) { view.setToken(token); });
}

void BaseFieldObject::invalidateViewSorts() {
    eachView([](ObjectView& view) { view.invalidateSort(); });
}

void BaseFieldObject::onAddedToField(GameField& field) {
    FieldObject::onAddedToField(field);
    // addView does not touch the field's container, so the views must be given before the object
    // joins the field.
    eachView([&field](ObjectView& view) { field.viewContainer.addView(view); });
}

void BaseFieldObject::onRemovedFromField() {
    // The views leave the container before the base call, while field() still names their owner.
    if (GameField* owner = field())
        eachView([owner](ObjectView& view) { owner->viewContainer.removeView(view); });
    FieldObject::onRemovedFromField();
}

void BaseFieldObject::destroy() {
    FieldObject::destroy();
    ++tieChanges_;
    // The tie is cut without detach, since a destroyed object has no place to keep and needs no
    // snap.
    if (target_)
        target_->unlisten(*this);
    target_ = nullptr;
    attachType = ATTACH_TYPE_DETACHED;
    // The object disposes its views itself; emptying both holders afterwards keeps a repeated
    // destroy from disposing them again.
    eachView([](ObjectView& view) { view.dispose(); });
    firstView_ = nullptr;
    moreViews_.clear();
}

void BaseFieldObject::getConcatenatedContainerMatrix(kestrel::Matrix2D& matrix) {
    // A view ride leaves the target out here, because its views are already children of the
    // target's view.
    if (attachType != ATTACH_TYPE_CONTAINER)
        FieldObject::getConcatenatedContainerMatrix(matrix);
    else
        getContainerMatrixOn(*target_, matrix);
}

double BaseFieldObject::concatenatedContainerAlpha() {
    const double own = FieldObject::concatenatedContainerAlpha();
    return attachType == ATTACH_TYPE_CONTAINER ? own * target_->concatenatedContainerAlpha() : own;
}

}  // namespace match3
