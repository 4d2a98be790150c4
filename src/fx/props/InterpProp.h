#pragma once
// The interpolator that drives one layer of an animatable number from two easings: the
// layer's value and its weight (none: a constant weight 1). Started, it adds its layer with
// weight 0; every apply sets weight and value at t; released, it freezes the layer, so the
// property keeps the last contribution in its base. It is the sampler of both easings: its
// random samples come from a seed drawn from the platform random source at every start.
//
// Pooled: its dispose gives it back and Make hands it out again alive; a Lua handle keeps
// reading the same memory and tells the reuse by the generation (FXCounted).

#include <cstdint>
#include <vector>

#include "fx/easing/Easing.h"
#include "fx/props/Interp.h"

namespace kestrel {

class NumberLayer;
class NumberProperty;

class InterpProp final : public Interp, public ISampler {
public:
    // Raises KestrelError "illegal_arg" with "InterpProp value is null" without a value easing,
    // then with "InterpProp property is null" without a property; an op outside 0 to 3 raises
    // "invalid layer op".
    static InterpProp* Make(NumberProperty* prop, int32_t op, EasingPtr value, EasingPtr alpha);

    // A new seed, then a new layer of the property with the value easing's sample at t = 0
    // and weight 0. Started again, it freezes the layer of the previous start first.
    void start() override;
    // The weight, then the value at t. Raises "InterpProp applied before start" without a layer.
    void apply(double t) override;
    // A fresh interpolator over the same property, op and easings; the copy of a started one
    // draws its own seed and drives a copy of the layer, linked right behind this one's.
    Interp* clone() override;
    // ((seed * 19254377 + offset * 1575866506) mod 2^20) / 2^20, in 32-bit wrapping arithmetic.
    double getRandomSample(int32_t offset) const override;

    NumberProperty* prop() const { return prop_; }
    int32_t op() const { return op_; }
    const EasingPtr& value() const { return value_; }
    const EasingPtr& alpha() const { return alpha_; }
    NumberLayer* layer() const { return layer_; }
    int32_t seed() const { return seed_; }

protected:
    // Freezes the layer, forgets layer, easings and property and goes back to the pool.
    void dispose() override;
    // The memory stays in the pool.
    void reclaim() override {}

private:
    InterpProp() = default;
    static std::vector<InterpProp*>& Idle();
    static int32_t DrawSeed();

    NumberProperty* prop_ = nullptr;
    int32_t op_ = 0;
    EasingPtr value_;
    EasingPtr alpha_;
    NumberLayer* layer_ = nullptr;
    int32_t seed_ = 0;
};

}  // namespace kestrel
