/*
 * Adds up the fixed and the weighted part of an item's size as plain numbers.
 */
#include "adaptive/layout/details/RXFlexSize.h"

#include "adaptive/rx/DynamicValue.h"

namespace kestrel {

Value RXFlexSize::computeValue() {
    double result = 0;
    if (size_) {
        const double size = DynamicValue::ToNumber(size_->getValue());
        result += scale_ ? size * DynamicValue::ToNumber(scale_->getValue()) : size;
    }
    // The free space is read only here, so an item without a weight does not depend on it.
    if (weightFraction_)
        result += DynamicValue::ToNumber(free_->getValue()) *
                  DynamicValue::ToNumber(weightFraction_->getValue());
    return result;
}

}  // namespace kestrel
