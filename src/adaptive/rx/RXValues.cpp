/*
 * Setters store the new state, then pass the invalidation through the shared RXChain and resolve
 * it before returning. The computeValue methods read their inputs with getValue at the time of the
 * call, so nested expressions are evaluated from the outside in.
 */
#include "adaptive/rx/RXValues.h"

#include "adaptive/rx/DynamicValue.h"
#include "adaptive/rx/RXOps.h"

namespace kestrel {

const std::shared_ptr<RXConstant> RXConstant::Zero = std::make_shared<RXConstant>(0.0);
const std::shared_ptr<RXConstant> RXConstant::One = std::make_shared<RXConstant>(1.0);
const std::shared_ptr<RXConstant> RXConstant::Half = std::make_shared<RXConstant>(0.5);

void RXVariable::setValue(Value value) {
    if (DynamicValue::LooseEquals(value, value_))
        return;
    // Stored before the listeners are told, so that one reading the variable during the pass gets
    // the new value.
    value_ = std::move(value);
    RXChain& chain = RXChain::Get();
    notifyInvalidated(chain);
    chain.resolve();
}

void RXProxy::setTarget(RXValuePtr target) {
    if (target == target_)
        return;
    target_ = std::move(target);
    RXChain& chain = RXChain::Get();
    invalidate(chain);
    chain.resolve();
}

Value RXProxy::computeValue() {
    // A proxy without a target is worth null.
    return target_ ? target_->getValue() : Value(nullptr);
}

Value RXIf::computeValue() {
    // Only the chosen branch is read; the other is not evaluated here.
    return DynamicValue::ToBool(cond_->getValue()) ? then_->getValue() : else_->getValue();
}

Value RXBinOp::computeValue() {
    Value left = left_->getValue();
    Value right = right_->getValue();
    return BinOp::Compute(left, op_, right);
}

Value RXBinOpConst::computeValue() {
    return BinOp::Compute(left_->getValue(), op_, right_);
}

Value RXUnOp::computeValue() {
    return UnOp::Compute(op_, x_->getValue());
}

void RXSum::add(RXValuePtr value) {
    values_.push_back(std::move(value));
    RXChain& chain = RXChain::Get();
    invalidate(chain);
    chain.resolve();
}

Value RXSum::computeValue() {
    // An empty sum is 0.
    double sum = 0;
    for (const RXValuePtr& value : values_)
        sum += DynamicValue::ToNumber(value->getValue());
    return sum;
}

}  // namespace kestrel
