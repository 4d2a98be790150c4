/*
 * Builds a flex layout's leftover space as reactive expressions that hold the shared sum of fixed
 * sizes itself, not a number taken from it.
 */
#include "adaptive/layout/details/FlexFlow.h"

#include "adaptive/layout/BlockFlowDirection.h"
#include "adaptive/layout/details/BlockAxis.h"
#include "adaptive/rx/RXOps.h"

namespace kestrel {

FlexFlow::FlexFlow(LayoutBlockPtr parent, const BlockFlowDirection& direction)
    : parent_(std::move(parent)), direction_(direction), axis_(BlockAxis::Of(direction.start())) {}

const RXValuePtr& FlexFlow::freeSize() {
    // The sizes are in design units, so they are scaled before the subtraction: extent 200, sizes
    // 50 and scale 2 leave 100 pixels.
    if (!freeSize_)
        freeSize_ =
            BinOp::Apply(parent_->getProperty(axis_.extent), BinOp::Sub,
                         BinOp::Apply(RXValuePtr(sizes_), BinOp::Mul, parent_->getContentScale()));
    return freeSize_;
}

const RXValuePtr& FlexFlow::freeContentSize() {
    if (!freeContentSize_)
        freeContentSize_ =
            BinOp::Apply(parent_->getProperty(axis_.content), BinOp::Sub, RXValuePtr(sizes_));
    return freeContentSize_;
}

}  // namespace kestrel
