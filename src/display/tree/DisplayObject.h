#pragma once
// A node of the retained display tree. Nodes are counted: every holder (a parent, an update
// list, a proxy, a touch, a script handle) keeps a DisplayRef, and the node is freed when the
// last one lets go, so a disposed node stays readable (disposed, parent, root) for as long as
// anything still refers to it. A parent holds one reference on each of its children.
//
// Attaching a node below itself or one of its own descendants is refused: the cycle would
// make every walk endless. Attaching a disposed node, or below one, is refused as well: it
// has no transform left to draw or convert with.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/tree/EventListener.h"
#include "math/AABB.h"
#include "math/Matrix2D.h"
#include "math/Point2D.h"
#include "math/Transform2D.h"

namespace kestrel {

class DisplayObject;
class DisplayObjectUpdateList;
class EventDispatcher;
class Render2D;

// A counted reference to a node; empty or holding one count.
template <class T>
class DisplayRef {
public:
    DisplayRef() = default;
    DisplayRef(T* node) : node_(node) {  // NOLINT(google-explicit-constructor)
        if (node_)
            node_->retain();
    }
    DisplayRef(const DisplayRef& other) : DisplayRef(other.node_) {}
    template <class U>
    DisplayRef(const DisplayRef<U>& other) : DisplayRef(other.get()) {}  // NOLINT
    DisplayRef(DisplayRef&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    DisplayRef& operator=(DisplayRef other) noexcept {
        std::swap(node_, other.node_);
        return *this;
    }
    ~DisplayRef() { reset(); }

    void reset() {
        if (T* node = std::exchange(node_, nullptr))
            node->release();
    }
    T* get() const { return node_; }
    T* operator->() const { return node_; }
    T& operator*() const { return *node_; }
    explicit operator bool() const { return node_ != nullptr; }

private:
    T* node_ = nullptr;
};

class DisplayObject {
public:
    static constexpr int32_t FLAG_VISIBLE_BIT = 1;
    static constexpr int32_t FLAG_HITABLE_BIT = 2;
    static constexpr int32_t FLAG_HIT_CHIDREN_BIT = 4;
    static constexpr int32_t FLAG_KEYBOARD_LISTENER_BIT = 8;
    static constexpr int32_t FLAG_DISPOSED = 16;

    template <class T = DisplayObject, class... Args>
    static DisplayRef<T> Make(Args&&... args) {
        return DisplayRef<T>(new T(std::forward<Args>(args)...));
    }

    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    void retain() { ++refs_; }
    // Frees the node at 0; going below 0 raises "double free".
    void release();
    int32_t refs() const { return refs_; }

    // Tree operations.
    void appendChild(DisplayObject* child);
    void prependChild(DisplayObject* child);
    void addChildBefore(DisplayObject* child, DisplayObject* before);
    void addChildAfter(DisplayObject* child, DisplayObject* after);
    void removeFromParent();
    DisplayObject* parent() const { return parent_; }
    DisplayObject* firstChild() const { return firstChild_; }
    DisplayObject* lastChild() const { return lastChild_; }
    DisplayObject* nextSibling() const { return nextSibling_; }
    DisplayObject* prevSibling() const { return prevSibling_; }
    DisplayObject* root();
    DisplayObject* getCommonAncestor(DisplayObject* other);
    virtual DisplayObject* findChildByName(const std::string& name) const;
    bool hasUpdate() const;

    // Properties.
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Transform2D& transform() { return *transform_; }
    double red() const { return red_; }
    double green() const { return green_; }
    double blue() const { return blue_; }
    double alpha() const { return alpha_; }
    double blend() const { return blend_; }
    void setRed(double value);
    void setGreen(double value);
    void setBlue(double value);
    void setAlpha(double value);
    void setBlend(double value);
    // 0xAARRGGBB; blend unchanged.
    void setColor(uint32_t argb);
    bool visible() const { return flag(FLAG_VISIBLE_BIT); }
    bool hitEnabled() const { return flag(FLAG_HITABLE_BIT); }
    bool hitChildren() const { return flag(FLAG_HIT_CHIDREN_BIT); }
    bool keyboardListener() const { return flag(FLAG_KEYBOARD_LISTENER_BIT); }
    bool disposed() const { return flag(FLAG_DISPOSED); }
    void setVisible(bool value) { setFlag(FLAG_VISIBLE_BIT, value); }
    void setHitEnabled(bool value) { setFlag(FLAG_HITABLE_BIT, value); }
    void setHitChildren(bool value) { setFlag(FLAG_HIT_CHIDREN_BIT, value); }
    void setKeyboardListener(bool value) { setFlag(FLAG_KEYBOARD_LISTENER_BIT, value); }
    int32_t flags() const { return flags_; }
    double updateRate() const { return updateRate_; }
    void setUpdateRate(double value) { updateRate_ = value; }
    double prescale() const { return prescale_; }
    virtual double ownPrescale() const { return ownPrescale_; }
    virtual void setOwnPrescale(double value);

    // Coordinate conversions, in place.
    void parentToLocal(Point2D& p) const;
    void localToParent(Point2D& p) const;
    void globalToLocal(Point2D& p) const;
    void localToGlobal(Point2D& p) const;
    void localToTarget(const DisplayObject* target, Point2D& p) const;
    virtual void precomputedGlobalToLocal(double x, double y, Point2D& p) const;
    // The node's own global matrix, overwritten by its next call and its descendants' calls.
    const Matrix2D& getGlobalTransform();
    virtual void getTransformRelativeTo(DisplayObject* other, Transform2D& out);
    // One box shared by all nodes, overwritten by the next call.
    virtual const AABB& getLocalBounds(const DisplayObject* target);

    // Bounds and hits.
    void precomputeTree();
    virtual const AABB& getPrecomputedAABB() const { return bounds_; }
    virtual DisplayObject* hitTest(double localX, double localY);
    virtual bool doOwnHitTest(double localX, double localY);
    virtual void updateOwnAABB(AABB& box);

    // Update.
    virtual bool hasOwnUpdate() const { return false; }
    virtual void doOwnUpdate(double dt);
    virtual void update(double dt) { doOwnUpdate(dt); }
    virtual void advance(DisplayObjectUpdateList& list, double dt);

    // Drawing.
    virtual void prerender(Render2D& render);
    virtual void render(Render2D& render);
    virtual void doOwnRender(Render2D& render);
    // The prerender pass over the visible descendants, depth first; not over this node.
    void prerenderDescendants(Render2D& render);

    // Listeners. One entry per listener and type: adding it again replaces its capture flag;
    // removal needs no flag. A node's listeners of one type and phase are handed out in the
    // order they were first added.
    void addListener(std::string_view type, EventListenerPtr listener, bool capture = false);
    void removeListener(std::string_view type, const EventListener* listener);
    bool hasListener(std::string_view type, const EventListener* listener) const;
    // For the event dispatcher: hands each listener of the type and phase to its
    // dispatchListener; nothing when the node is disposed or has no listeners.
    void triggerEvent(EventDispatcher& dispatcher, std::string_view type, bool capture);

    // Lifetime.
    virtual void addDestructor(std::function<void(DisplayObject&)> fn);
    // Raises "double DisplayObject dispose" the second time.
    virtual void dispose();

protected:
    DisplayObject();
    // A node without a transform, as a disposed one is: what a pooled kind keeps in its pool
    // while idle, so that an idle node holds nothing taken from another pool.
    struct NoTransform {};
    explicit DisplayObject(NoTransform);
    virtual ~DisplayObject();
    // Called once the last reference is gone: frees the node. A pooled kind gives it back to
    // its pool instead; nothing touches the node after the call.
    virtual void reclaim();

private:
    bool flag(int32_t bit) const { return (flags_ & bit) != 0; }
    void setFlag(int32_t bit, bool value) { flags_ = value ? flags_ | bit : flags_ & ~bit; }
    // Refuses cycles and disposed nodes, then detaches child.
    void prepareAttach(DisplayObject* child);
    void unlink();
    void recomputePrescale();
    int depth() const;

    int32_t refs_ = 0;
    std::string name_;
    DisplayObject* parent_ = nullptr;
    DisplayObject* prevSibling_ = nullptr;
    DisplayObject* nextSibling_ = nullptr;
    DisplayObject* firstChild_ = nullptr;
    DisplayObject* lastChild_ = nullptr;
    Transform2D* transform_;
    Matrix2D global_;
    double red_ = 1, green_ = 1, blue_ = 1, alpha_ = 1, blend_ = 1;
    double updateRate_ = 1;
    int32_t flags_ = FLAG_VISIBLE_BIT | FLAG_HITABLE_BIT | FLAG_HIT_CHIDREN_BIT;
    std::vector<std::function<void(DisplayObject&)>> destructors_;
    // Per type: the entries by the order of their first registration, and where each
    // listener's entry is, so that neither adding nor removing searches a list.
    struct ListenerEntry {
        EventListenerPtr listener;
        bool capture;
    };
    struct TypeListeners {
        std::map<uint64_t, ListenerEntry> ordered;
        std::map<const EventListener*, uint64_t> index;
    };
    struct ListenerTable {
        std::map<std::string, TypeListeners, std::less<>> types;
        uint64_t nextSeq = 0;
    };
    std::unique_ptr<ListenerTable> listeners_;
    double prescale_ = 1;
    double ownPrescale_ = 1;
    AABB bounds_;
};

using DisplayObjectRef = DisplayRef<DisplayObject>;

}  // namespace kestrel
