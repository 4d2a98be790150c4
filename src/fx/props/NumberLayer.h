#pragma once
// One weighted contribution to an animatable number. The owner's list holds the layer's one
// count; whoever animates it (an interpolator, chip movement) holds it without a count and
// freezes it when its animation is done. A layer goes back to its pool when it is frozen,
// detached from its property and uncounted, whichever of these comes last.

#include <cstdint>

namespace kestrel {

class NumberProperty;
template <class T>
class FreeList;

class NumberLayer final {
public:
    static constexpr int32_t OP_ADD = 0;
    static constexpr int32_t OP_SET = 1;
    static constexpr int32_t OP_MUL = 2;
    static constexpr int32_t OP_DISTANCE_ADD = 3;

    // A layer attached to owner (not linked: the property links it), not frozen, count 1.
    // An op outside OP_ADD to OP_DISTANCE_ADD raises "invalid layer op".
    static NumberLayer* Make(NumberProperty* owner, int32_t op, double value, double alpha);

    NumberLayer(const NumberLayer&) = delete;
    NumberLayer& operator=(const NumberLayer&) = delete;

    void incRef() { ++refs_; }
    // Raises "double free" below zero.
    void decRef();
    // Idempotent: a frozen layer stays frozen.
    void freeze();
    // A new layer with the same owner, op, value and weight, linked right behind this one.
    // Raises "can't copy frozen layer" for a frozen layer. The copy of a detached layer is
    // detached too and uncounted: no list holds it, so its freeze gives it back.
    NumberLayer* clone();

    double value() const { return value_; }
    double alpha() const { return alpha_; }
    // A different value is stored and invalidates the owner, if attached.
    void setValue(double value);
    void setAlpha(double alpha);

    int32_t op() const { return op_; }
    bool frozen() const { return frozen_; }
    NumberProperty* owner() const { return owner_; }
    NumberLayer* next() const { return next_; }
    int32_t refs() const { return refs_; }

    // The incoming value v with this layer applied.
    double combine(double v) const;

private:
    friend class NumberProperty;
    friend class FreeList<NumberLayer>;
    NumberLayer() = default;

    // Unlinks it from the owner's list bookkeeping (the property fixes its own ends).
    void detach() {
        owner_ = nullptr;
        next_ = nullptr;
    }
    // Back to the pool when frozen, detached and uncounted.
    void recycleIfDone();
    // A different value into field invalidates the owner.
    void store(double& field, double value);

    NumberProperty* owner_ = nullptr;
    NumberLayer* next_ = nullptr;
    bool frozen_ = false;
    int32_t op_ = OP_ADD;
    int32_t refs_ = 0;
    double value_ = 0;
    double alpha_ = 0;
};

}  // namespace kestrel
