#include "fx/props/NumberLayer.h"

#include <cmath>

#include "error/Error.h"
#include "fx/props/NumberProperty.h"
#include "utils/FreeList.h"

namespace kestrel {
namespace {

// Idle layers hold nothing, and properties destroyed at exit may still give layers back.
FreeList<NumberLayer>& Pool() {
    return FreeList<NumberLayer>::Immortal();
}

}  // namespace

NumberLayer* NumberLayer::Make(NumberProperty* owner, int32_t op, double value, double alpha) {
    if (op < OP_ADD || op > OP_DISTANCE_ADD)
        throw Error("invalid layer op");
    NumberLayer* layer = Pool().Take();
    layer->owner_ = owner;
    layer->next_ = nullptr;
    layer->frozen_ = false;
    layer->op_ = op;
    layer->refs_ = 1;
    layer->value_ = value;
    layer->alpha_ = alpha;
    return layer;
}

void NumberLayer::decRef() {
    if (refs_ <= 0) [[unlikely]]
        throw Error("double free");
    --refs_;
    recycleIfDone();
}

void NumberLayer::freeze() {
    if (frozen_)
        return;
    frozen_ = true;
    recycleIfDone();
}

void NumberLayer::recycleIfDone() {
    if (frozen_ && !owner_ && refs_ == 0)
        Pool().Give(this);
}

NumberLayer* NumberLayer::clone() {
    if (frozen_)
        throw Error("can't copy frozen layer");
    NumberLayer* copy = Make(owner_, op_, value_, alpha_);
    if (owner_)
        owner_->insertAfter(copy, this);
    else
        copy->refs_ = 0;
    return copy;
}

void NumberLayer::setValue(double value) {
    store(value_, value);
}

void NumberLayer::setAlpha(double alpha) {
    store(alpha_, alpha);
}

void NumberLayer::store(double& field, double value) {
    if (value == field)
        return;
    field = value;
    if (owner_)
        owner_->invalidate();
}

double NumberLayer::combine(double v) const {
    const double x = value_;
    const double a = alpha_;
    switch (op_) {
        case OP_ADD:
            return v + x * a;
        case OP_SET:
            return v * (1 - a) + x * a;
        case OP_MUL:
            return v * (1 - a + x * a);
        case OP_DISTANCE_ADD:
            return v * (1 - a) + (1 + std::sqrt((v - 1) * (v - 1) + (x - 1) * (x - 1))) * a;
        default:
            // Not reached: Make refuses any other op, so a bad op fails where it is asked for
            // and never in the middle of a frame's render.
            throw Error("invalid layer op");
    }
}

}  // namespace kestrel
