#pragma once
// An optional reactive argument of a block's formulas: an absent one counts as 0.

#include "adaptive/rx/RXValues.h"

namespace kestrel {

inline RXValuePtr OrZero(RXValuePtr value) {
    return value ? std::move(value) : RXConstant::Zero;
}

}  // namespace kestrel
