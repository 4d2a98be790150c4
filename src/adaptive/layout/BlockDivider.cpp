/*
 * Hands out consecutive blocks whose fractions are expressions over one shared, growing sum of
 * weights. Running totals carry the end of each block over as the start of the next.
 */
#include "adaptive/layout/BlockDivider.h"

#include "adaptive/layout/DivisionBlock.h"
#include "adaptive/layout/details/LayoutOperand.h"
#include "adaptive/rx/RXOps.h"
#include "error/Error.h"

namespace kestrel {

BlockDivider::BlockDivider(LayoutBlockPtr parent, const BlockFlowDirection& direction)
    : parent_(std::move(parent)),
      direction_(direction),
      weights_(std::make_shared<RXSum>()),
      priorWeights_(RXConstant::Zero),
      priorFraction_(RXConstant::Zero) {
    if (!parent_)
        throw Error("a derived block needs a parent block");
}

std::shared_ptr<DivisionBlock> BlockDivider::addBlock(RXValuePtr weight) {
    // The sum, the running total and the fraction all use the weight, so a missing one is made
    // zero first.
    weight = OrZero(std::move(weight));
    weights_->add(weight);
    // The sum object itself is the divisor, not its present value: weights 1 then 3 move the first
    // block's end from 1 to 1/4.
    const RXValuePtr total = weights_;
    RXValuePtr cumulative = BinOp::Apply(priorWeights_, BinOp::Add, weight);
    RXValuePtr end = BinOp::Apply(cumulative, BinOp::Div, total);
    auto block = std::make_shared<DivisionBlock>(
        parent_, direction_, BinOp::Apply(weight, BinOp::Div, total), priorFraction_, end);
    priorWeights_ = std::move(cumulative);
    priorFraction_ = std::move(end);
    return block;
}

}  // namespace kestrel
