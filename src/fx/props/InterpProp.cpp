/*
 * Hands out pooled interpolators, each driving one layer of a number property. Make sets the
 * property and easings, start creates the layer, apply writes weight and value into it, and
 * dispose freezes it and returns the object to the idle list. The layer is held without a count,
 * so it must be frozen before the pointer is dropped, or it could not go back to its own pool.
 */
#include "fx/props/InterpProp.h"

#include "error/Error.h"
#include "error/KestrelError.h"
#include "fx/props/NumberLayer.h"
#include "fx/props/NumberProperty.h"
#include "platform/Platform.h"

namespace kestrel {

// Never destroyed: idle interpolators hold nothing, and holders destroyed at exit may still
// release theirs.
std::vector<InterpProp*>& InterpProp::Idle() {
    static auto* idle = new std::vector<InterpProp*>();
    return *idle;
}

InterpProp* InterpProp::Make(NumberProperty* prop, int32_t op, EasingPtr value, EasingPtr alpha) {
    // The checks come before an interpolator is taken, so a refused call leaves the idle list as
    // it was.
    if (!value)
        throw KestrelError("illegal_arg", "InterpProp value is null");
    if (!prop)
        throw KestrelError("illegal_arg", "InterpProp property is null");
    if (op < NumberLayer::OP_ADD || op > NumberLayer::OP_DISTANCE_ADD)
        throw Error("invalid layer op");
    InterpProp* interp;
    std::vector<InterpProp*>& idle = Idle();
    if (idle.empty()) {
        interp = new InterpProp();
    } else {
        interp = idle.back();
        idle.pop_back();
        interp->revive();
    }
    interp->prop_ = prop;
    interp->op_ = op;
    interp->value_ = std::move(value);
    interp->alpha_ = std::move(alpha);
    interp->layer_ = nullptr;
    interp->seed_ = 0;
    return interp;
}

int32_t InterpProp::DrawSeed() {
    // The cast drops the fraction: a uniform value of 0.5 gives 8388607.
    return static_cast<int32_t>(platform::Platform::random().uniform() * 16777215);
}

void InterpProp::start() {
    if (layer_)
        layer_->freeze();
    // Cleared before sampling, so if the easing raises, a later apply is refused instead of
    // writing to a frozen layer.
    layer_ = nullptr;
    // Drawn before the value easing is sampled, since that easing may ask this sampler for random
    // values.
    seed_ = DrawSeed();
    layer_ = prop_->makeLayer(op_, value_->getSample(this, 0), 0);
}

void InterpProp::apply(double t) {
    if (!layer_)
        throw Error("InterpProp applied before start");
    layer_->setAlpha(alpha_ ? alpha_->getSample(this, t) : 1);
    layer_->setValue(value_->getSample(this, t));
}

Interp* InterpProp::clone() {
    // The layer first: its refusal must leave no copy behind.
    NumberLayer* layer = layer_ ? layer_->clone() : nullptr;
    InterpProp* copy = Make(prop_, op_, value_, alpha_);
    // The copy of an interpolator not yet started has no layer and needs its own start before
    // apply.
    if (layer) {
        copy->seed_ = DrawSeed();
        copy->layer_ = layer;
    }
    return copy;
}

double InterpProp::getRandomSample(int32_t offset) const {
    // Unsigned arithmetic makes the overflow wrap, where signed overflow would be undefined. Seed
    // 1 with offset 0 keeps 380009 of 19254377 after the mask, about 0.3624; the same seed and
    // offset give the same sample.
    const uint32_t sum =
        static_cast<uint32_t>(seed_) * 19254377u + static_cast<uint32_t>(offset) * 1575866506u;
    return static_cast<double>(sum & 0xFFFFFu) / 1048576.0;
}

void InterpProp::dispose() {
    if (layer_)
        layer_->freeze();
    layer_ = nullptr;
    value_.reset();
    alpha_.reset();
    prop_ = nullptr;
    Idle().push_back(this);
}

}  // namespace kestrel
