#pragma once
// An animatable number: a base value plus an ordered list of weighted layers. The combined
// value is computed on demand and cached; frozen layers at the front of the list are folded
// into the base by the next render, so every finished animation leaves its end value behind
// and the list stays as short as the set of animations still running.

#include <cstdint>

namespace kestrel {

class NumberLayer;

class NumberProperty {
public:
    explicit NumberProperty(double value = 0) : base_(value) {}
    // Detaches every layer; a layer still animated goes back to its pool when frozen.
    virtual ~NumberProperty();
    NumberProperty(const NumberProperty&) = delete;
    NumberProperty& operator=(const NumberProperty&) = delete;

    // The base with every layer applied in list order.
    double render();
    // A new layer appended at the end; the reference is its initial weight. Invalidates.
    // An op outside 0 to 3 raises "invalid layer op" and adds nothing.
    NumberLayer* makeLayer(int32_t op, double value, double reference);
    // Links a layer of this property that is in no list yet directly behind after, which
    // must be in this list. Invalidates: the list now gives another value.
    void insertAfter(NumberLayer* layer, NumberLayer* after);
    // The base becomes value and every layer is detached and gives back the list's count.
    void reset(double value);
    // Counts the call; when the cache is valid, marks it invalid and calls onInvalidated.
    void invalidate();
    // The calls of invalidate so far: every change of the value passes there, so a reader
    // that saw the same count saw the same value.
    uint32_t changes() const { return changes_; }
    // Every later invalidate also counts in *counter, a holder's count of the changes of all
    // its properties; the counter must outlive the property.
    void alsoCountIn(uint32_t* counter) { alsoCounted_ = counter; }
    bool hasLayers() const { return first_ != nullptr; }

    double base() const { return base_; }
    // A different value is stored and invalidates.
    void setBase(double value);

    NumberLayer* firstLayer() const { return first_; }
    NumberLayer* lastLayer() const { return last_; }

protected:
    virtual void onInvalidated() {}

private:
    void detachAll();

    double base_;
    double cached_ = 0;
    bool valid_ = false;
    uint32_t changes_ = 0;
    uint32_t* alsoCounted_ = nullptr;
    NumberLayer* first_ = nullptr;
    NumberLayer* last_ = nullptr;
};

}  // namespace kestrel
