/*
 * Implements the scene tree's node: linked children, reference counts, coordinates, bounds, hits,
 * rendering and listeners. A parent holds one reference to each child, taken in prepareAttach and
 * given back in removeFromParent. precomputeTree fills bounds_ from the leaves up, and hitTest
 * reads those boxes without refreshing them, so it relies on an earlier run. dispose ends a node's
 * use, while its memory goes with the last release.
 */
#include "display/tree/DisplayObject.h"

#include <algorithm>

#include "display/events/EventDispatcher.h"
#include "display/render/Render2D.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "error/Error.h"

namespace kestrel {
namespace {

double Clamp01(double value) {
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace

DisplayObject::DisplayObject() : transform_(Transform2D::Take()) {}

DisplayObject::DisplayObject(NoTransform) : transform_(nullptr) {}

// Reached only when nothing holds the node any more, so no parent either; the children lose
// this parent's reference and live on if someone else holds them.
DisplayObject::~DisplayObject() {
    // unlink moves firstChild_ on, which ends the loop. The prescale is redone before release,
    // because release may delete the child.
    while (DisplayObject* child = firstChild_) {
        child->unlink();
        child->recomputePrescale();
        child->release();
    }
    // Null when dispose has run, which already gave the transform up.
    if (transform_)
        transform_->dispose();
}

// May delete the node, so a caller that goes on using it must hold another reference.
void DisplayObject::release() {
    --refs_;
    if (refs_ < 0)
        throw Error("double free");
    if (refs_ == 0)
        reclaim();
}

void DisplayObject::reclaim() {
    delete this;
}

// The checks come before any link changes, so a refused attach leaves both trees as they were. On
// return the child carries the reference meant for its new parent, and its parent and sibling
// links are null; appendChild and prependChild rely on that for the link they do not set.
void DisplayObject::prepareAttach(DisplayObject* child) {
    if (disposed() || child->disposed())
        throw Error("attach of a disposed DisplayObject");
    // A cycle would make the walks up parent_ endless.
    for (const DisplayObject* n = this; n; n = n->parent_) {
        if (n == child)
            throw Error("a DisplayObject cannot be attached below itself or its descendants");
    }
    // The parent's reference is taken over, or taken anew, before the old link goes.
    if (child->parent_)
        child->unlink();
    else
        child->retain();
}

void DisplayObject::appendChild(DisplayObject* child) {
    prepareAttach(child);
    child->parent_ = this;
    // Read after prepareAttach: if the child was already this node's last one, unlinking it has
    // just changed lastChild_.
    child->prevSibling_ = lastChild_;
    if (lastChild_)
        lastChild_->nextSibling_ = child;
    else
        firstChild_ = child;
    lastChild_ = child;
    child->recomputePrescale();
}

void DisplayObject::prependChild(DisplayObject* child) {
    prepareAttach(child);
    child->parent_ = this;
    child->nextSibling_ = firstChild_;
    if (firstChild_)
        firstChild_->prevSibling_ = child;
    else
        lastChild_ = child;
    firstChild_ = child;
    child->recomputePrescale();
}

// Falls back to the end of the list when the anchor is null or belongs to another parent.
void DisplayObject::addChildBefore(DisplayObject* child, DisplayObject* before) {
    if (child == before)
        return;
    if (!before || before->parent_ != this) {
        appendChild(child);
        return;
    }
    prepareAttach(child);
    child->parent_ = this;
    child->nextSibling_ = before;
    // Read after prepareAttach, as the child may already stand next to the anchor. In the list A,
    // child, before, unlinking makes A the anchor's previous sibling, and the child goes back
    // between the two.
    child->prevSibling_ = before->prevSibling_;
    if (before->prevSibling_)
        before->prevSibling_->nextSibling_ = child;
    else
        firstChild_ = child;
    before->prevSibling_ = child;
    child->recomputePrescale();
}

// Mirrors addChildBefore, except that an unusable anchor puts the child at the front.
void DisplayObject::addChildAfter(DisplayObject* child, DisplayObject* after) {
    if (child == after)
        return;
    if (!after || after->parent_ != this) {
        prependChild(child);
        return;
    }
    prepareAttach(child);
    child->parent_ = this;
    child->prevSibling_ = after;
    child->nextSibling_ = after->nextSibling_;
    if (after->nextSibling_)
        after->nextSibling_->prevSibling_ = child;
    else
        lastChild_ = child;
    after->nextSibling_ = child;
    child->recomputePrescale();
}

// Closes the gap between the siblings and clears the node's links, but leaves the reference count
// and the prescale to the caller. The node must have a parent, which is used unchecked when the
// node is first or last.
void DisplayObject::unlink() {
    DisplayObject* p = parent_;
    if (prevSibling_)
        prevSibling_->nextSibling_ = nextSibling_;
    else
        p->firstChild_ = nextSibling_;
    if (nextSibling_)
        nextSibling_->prevSibling_ = prevSibling_;
    else
        p->lastChild_ = prevSibling_;
    prevSibling_ = nextSibling_ = nullptr;
    parent_ = nullptr;
}

void DisplayObject::removeFromParent() {
    if (!parent_)
        return;
    // The caller may hold the node only through its parent.
    const DisplayObjectRef keep(this);
    unlink();
    recomputePrescale();
    // Gives back the reference the parent held; if that was the only other one, the node is
    // deleted when keep goes out of scope.
    release();
}

// The prescale is the product of the own values from the root down: 2 at the root and 0.5 below it
// give 1. Each node is set before its children, which read the fresh value.
void DisplayObject::recomputePrescale() {
    prescale_ = parent_ ? parent_->prescale_ * ownPrescale_ : ownPrescale_;
    for (DisplayObject* c = firstChild_; c; c = c->nextSibling_)
        c->recomputePrescale();
}

void DisplayObject::setOwnPrescale(double value) {
    if (value == ownPrescale_)
        return;
    ownPrescale_ = value;
    recomputePrescale();
}

DisplayObject* DisplayObject::root() {
    DisplayObject* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

// Counts the node itself, so a root has depth 1.
int DisplayObject::depth() const {
    int d = 0;
    for (const DisplayObject* n = this; n; n = n->parent_)
        ++d;
    return d;
}

// Raises the deeper node until both are equally deep, then climbs in step, so the first shared
// node is the nearest. With depths 5 and 3 the first node goes up two levels before the comparison
// starts. Nodes of separate trees reach null together, which gives null.
DisplayObject* DisplayObject::getCommonAncestor(DisplayObject* other) {
    if (!other)
        return nullptr;
    DisplayObject* a = this;
    DisplayObject* b = other;
    int da = a->depth();
    int db = b->depth();
    for (; da > db; --da)
        a = a->parent_;
    for (; db > da; --db)
        b = b->parent_;
    while (a && b && a != b) {
        a = a->parent_;
        b = b->parent_;
    }
    return a == b ? a : nullptr;
}

// Looks at direct children only, and the first match in list order wins.
DisplayObject* DisplayObject::findChildByName(const std::string& name) const {
    for (DisplayObject* c = firstChild_; c; c = c->nextSibling_) {
        if (c->name_ == name)
            return c;
    }
    return nullptr;
}

// Stops at the first node with an update. Visibility plays no part here, whereas advance skips
// invisible nodes.
bool DisplayObject::hasUpdate() const {
    if (hasOwnUpdate())
        return true;
    for (const DisplayObject* c = firstChild_; c; c = c->nextSibling_) {
        if (c->hasUpdate())
            return true;
    }
    return false;
}

void DisplayObject::setRed(double value) {
    red_ = Clamp01(value);
}
void DisplayObject::setGreen(double value) {
    green_ = Clamp01(value);
}
void DisplayObject::setBlue(double value) {
    blue_ = Clamp01(value);
}
void DisplayObject::setAlpha(double value) {
    alpha_ = Clamp01(value);
}
void DisplayObject::setBlend(double value) {
    blend_ = Clamp01(value);
}

// No clamping is needed, as a byte divided by 255 lies between 0 and 1: 0x80FF0000 gives alpha
// 128/255, about 0.502, red 1, and green and blue 0. The blend stays unchanged.
void DisplayObject::setColor(uint32_t argb) {
    alpha_ = ((argb >> 24) & 0xFF) / 255.0;
    red_ = ((argb >> 16) & 0xFF) / 255.0;
    green_ = ((argb >> 8) & 0xFF) / 255.0;
    blue_ = (argb & 0xFF) / 255.0;
}

void DisplayObject::parentToLocal(Point2D& p) const {
    transform_->matrix().invertTransformPoint(p.x, p.y, p);
}

void DisplayObject::localToParent(Point2D& p) const {
    transform_->matrix().transformPoint(p.x, p.y, p);
}

// The recursion comes first, so the root's inverse is applied first and this node's last, the
// reverse of localToGlobal.
void DisplayObject::globalToLocal(Point2D& p) const {
    if (parent_)
        parent_->globalToLocal(p);
    parentToLocal(p);
}

void DisplayObject::localToGlobal(Point2D& p) const {
    for (const DisplayObject* n = this; n; n = n->parent_)
        n->localToParent(p);
}

// Climbs straight to the target when it is this node or an ancestor. Otherwise the climb ends in
// global space and the target takes the point down from there; a null target leaves it global.
void DisplayObject::localToTarget(const DisplayObject* target, Point2D& p) const {
    const DisplayObject* n = this;
    for (; n && n != target; n = n->parent_)
        n->localToParent(p);
    if (!n && target)
        target->globalToLocal(p);
}

void DisplayObject::precomputedGlobalToLocal(double x, double y, Point2D& p) const {
    p.setXY(x, y);
    globalToLocal(p);
}

// Recomputed from the root on each call, refreshing global_ in every ancestor on the way. The
// returned reference is to that member, so a later call on this node or a descendant overwrites
// it.
const Matrix2D& DisplayObject::getGlobalTransform() {
    if (parent_)
        parent_->getGlobalTransform().append(transform_->matrix(), global_);
    else
        global_.copyFrom(transform_->matrix());
    return global_;
}

void DisplayObject::getTransformRelativeTo(DisplayObject* other, Transform2D& out) {
    // Copied first: other may be a descendant and refresh this node's matrix on its way.
    const Matrix2D own = getGlobalTransform();
    if (!other) {
        out.setMatrix(own);
        return;
    }
    Matrix2D inverse;
    other->getGlobalTransform().invert(inverse);
    Matrix2D result;
    // Read from the right: own takes a point to global space, and the inverse takes it from there
    // into the other node's space.
    inverse.append(own, result);
    out.setMatrix(result);
}

// Returns one static box shared by all nodes, so a caller must copy it before the next call on any
// node. The subtree's bounds are refreshed first.
const AABB& DisplayObject::getLocalBounds(const DisplayObject* target) {
    static AABB shared;
    precomputeTree();
    shared.clear();
    if (bounds_.empty())
        return shared;
    const double xs[2] = {bounds_.left(), bounds_.right()};
    const double ys[2] = {bounds_.top(), bounds_.bottom()};
    // All four corners are needed once a rotation is involved: for a box from (0, 0) to (10, 10)
    // turned by 45 degrees, those two corners alone would span no width, while all four span about
    // 14.1.
    for (double y : ys) {
        for (double x : xs) {
            Point2D p(x, y);
            localToTarget(target, p);
            shared.extendPoint(p.x, p.y);
        }
    }
    return shared;
}

// Builds each box in its node's own space, children before the parent takes them in. An invisible
// child is left out with its subtree, whose boxes keep their old values until a run finds it
// visible.
void DisplayObject::precomputeTree() {
    bounds_.clear();
    updateOwnAABB(bounds_);
    for (DisplayObject* c = firstChild_; c; c = c->nextSibling_) {
        if (!c->visible())
            continue;
        c->precomputeTree();
        const AABB& box = c->bounds_;
        if (box.empty())
            continue;
        const Matrix2D& m = c->transform_->matrix();
        bounds_.extendTransformed(m, box.left(), box.top());
        bounds_.extendTransformed(m, box.right(), box.top());
        bounds_.extendTransformed(m, box.left(), box.bottom());
        bounds_.extendTransformed(m, box.right(), box.bottom());
    }
}

// Takes a point in this node's space. Children are tried from last to first, the reverse of the
// drawing order, so the one drawn on top answers; the node's own area lies beneath them and is
// tested last. A point outside bounds_ rules out the whole subtree.
DisplayObject* DisplayObject::hitTest(double localX, double localY) {
    if (!visible() || !bounds_.contains(localX, localY))
        return nullptr;
    for (DisplayObject* c = lastChild_; c; c = c->prevSibling_) {
        if (!c->visible() || !c->hitEnabled())
            continue;
        Point2D p(localX, localY);
        c->parentToLocal(p);
        // With hitChildren off, a hit on a descendant is reported as this node.
        if (DisplayObject* r = c->hitTest(p.x, p.y))
            return hitChildren() ? r : this;
    }
    return doOwnHitTest(localX, localY) ? this : nullptr;
}

bool DisplayObject::doOwnHitTest(double, double) {
    return false;
}

void DisplayObject::updateOwnAABB(AABB&) {}

void DisplayObject::doOwnUpdate(double) {}

// Only collects nodes into the list, with the time each should advance. Rates multiply on the way
// down: a dt of 0.1 through rates 2 and 0.5 arrives as 0.1 again. The rate of the node the walk
// starts from is not applied.
void DisplayObject::advance(DisplayObjectUpdateList& list, double dt) {
    if (!visible())
        return;
    if (hasOwnUpdate())
        list.add(this, dt);
    for (DisplayObject* c = firstChild_; c; c = c->nextSibling_)
        c->advance(list, dt * c->updateRate_);
}

void DisplayObject::prerender(Render2D&) {}

// Leaves out the node itself; each visible descendant is prerendered before its own children.
void DisplayObject::prerenderDescendants(Render2D& render) {
    for (DisplayObject* c = firstChild_; c; c = c->nextSibling_) {
        if (!c->visible())
            continue;
        c->prerender(render);
        c->prerenderDescendants(render);
    }
}

// Draws the node before its children, and later siblings over earlier ones. A node's transform is
// pushed by its parent's loop, so the one the walk starts from is drawn without its own.
void DisplayObject::render(Render2D& render) {
    doOwnRender(render);
    for (DisplayObject* c = firstChild_; c; c = c->nextSibling_) {
        if (!c->visible())
            continue;
        // A child of plain colour multiplies the colour by ones: the top stays exactly as it
        // is, so only its matrix is pushed.
        if (c->red_ == 1 && c->green_ == 1 && c->blue_ == 1 && c->alpha_ == 1 && c->blend_ == 1) {
            render.pushMatrix(c->transform_->matrix());
            c->render(render);
            render.popMatrix();
            continue;
        }
        render.pushTransform(c->transform_->matrix(), c->red_, c->green_, c->blue_, c->alpha_,
                             c->blend_);
        c->render(render);
        render.popTransform();
    }
}

void DisplayObject::doOwnRender(Render2D&) {}

void DisplayObject::addListener(std::string_view type, EventListenerPtr listener, bool capture) {
    if (!listener)
        throw Error("addListener needs a listener");
    if (disposed())
        throw Error("addListener on a disposed DisplayObject");
    if (!listeners_)
        listeners_ = std::make_unique<ListenerTable>();
    auto it = listeners_->types.find(type);
    if (it == listeners_->types.end())
        it = listeners_->types.emplace(std::string(type), TypeListeners()).first;
    TypeListeners& entries = it->second;
    auto found = entries.index.find(listener.get());
    // Adding a listener again for the same type only changes its capture flag; it keeps its
    // sequence number.
    if (found != entries.index.end()) {
        entries.ordered.at(found->second).capture = capture;
        return;
    }
    const uint64_t seq = listeners_->nextSeq++;
    // The index entry is made first, because the next line moves the listener away and its pointer
    // would then be null.
    entries.index.emplace(listener.get(), seq);
    entries.ordered.emplace(seq, ListenerEntry{std::move(listener), capture});
}

void DisplayObject::removeListener(std::string_view type, const EventListener* listener) {
    if (!listeners_)
        return;
    auto it = listeners_->types.find(type);
    if (it == listeners_->types.end())
        return;
    TypeListeners& entries = it->second;
    auto found = entries.index.find(listener);
    if (found == entries.index.end())
        return;
    // Uses the sequence number held by the index entry, so it must come before that entry is
    // erased.
    entries.ordered.erase(found->second);
    entries.index.erase(found);
    if (entries.index.empty())
        listeners_->types.erase(it);
}

bool DisplayObject::hasListener(std::string_view type, const EventListener* listener) const {
    if (!listeners_)
        return false;
    auto it = listeners_->types.find(type);
    return it != listeners_->types.end() && it->second.index.count(listener) != 0;
}

void DisplayObject::triggerEvent(EventDispatcher& dispatcher, std::string_view type, bool capture) {
    if (!listeners_ || disposed())
        return;
    auto it = listeners_->types.find(type);
    if (it == listeners_->types.end())
        return;
    for (const auto& [seq, entry] : it->second.ordered) {
        // One table serves both phases, and a call reaches only the entries whose flag equals the
        // requested one.
        if (entry.capture == capture)
            dispatcher.dispatchListener(entry.listener);
    }
}

// These functions run in dispose, in the order added. A node that is merely released and deleted
// does not run them.
void DisplayObject::addDestructor(std::function<void(DisplayObject&)> fn) {
    destructors_.push_back(std::move(fn));
}

void DisplayObject::dispose() {
    if (disposed())
        throw Error("double DisplayObject dispose");
    // Detaching drops the parent's reference; the node must outlive its own disposal.
    const DisplayObjectRef keep(this);
    // Set before the functions run, so that one calling dispose again hits the throw, and one
    // attaching a child is refused.
    flags_ |= FLAG_DISPOSED;
    std::vector<std::function<void(DisplayObject&)>> destructors;
    // Swapped out so that a function adding another does not change the vector being walked; the
    // added one is not run.
    destructors.swap(destructors_);
    for (auto& fn : destructors)
        fn(*this);
    removeFromParent();
    listeners_.reset();
    // Each child detaches itself in its own dispose, which moves firstChild_ on. Children are
    // disposed even if others hold them, unlike in the destructor, which lets them live on.
    while (firstChild_)
        firstChild_->dispose();
    name_.clear();
    bounds_.clear();
    // Kept until the end, so the destructor functions and the children's disposal still find a
    // transform.
    transform_->dispose();
    transform_ = nullptr;
}

}  // namespace kestrel
