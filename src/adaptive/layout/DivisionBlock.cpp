/*
 * Spans a slice of the parent between two fractions measured along the flow, and takes size and
 * content as a separate fraction of the parent's. That fraction is not computed from the other
 * two, so the caller must pass end minus start, as BlockDivider does with weight ÷ total.
 */
#include "adaptive/layout/DivisionBlock.h"

#include "adaptive/layout/BlockFlowDirection.h"
#include "adaptive/layout/details/BlockAxis.h"
#include "adaptive/layout/details/LayoutOperand.h"
#include "adaptive/rx/RXOps.h"

namespace kestrel {

DivisionBlock::DivisionBlock(LayoutBlockPtr parent, const BlockFlowDirection& direction,
                             RXValuePtr fraction, RXValuePtr startFraction, RXValuePtr endFraction)
    : PropertyBlock(std::move(parent)),
      direction_(direction),
      fraction_(OrZero(std::move(fraction))),
      startFraction_(OrZero(std::move(startFraction))),
      endFraction_(OrZero(std::move(endFraction))) {}

// Fractions count from the side where the flow starts, so a reversed flow subtracts from the high
// edge.
RXValuePtr DivisionBlock::edgeAt(const RXValuePtr& fraction) {
    const BlockAxis& axis = BlockAxis::Of(direction_.start());
    const RXValuePtr along = BinOp::Apply(parent_->getProperty(axis.extent), BinOp::Mul, fraction);
    if (direction_.reversed())
        return BinOp::Apply(parent_->getProperty(axis.high), BinOp::Sub, along);
    return BinOp::Apply(parent_->getProperty(axis.low), BinOp::Add, along);
}

RXValuePtr DivisionBlock::buildProperty(Property property) {
    const BlockAxis& axis = BlockAxis::Of(direction_.start());
    const bool reversed = direction_.reversed();
    switch (axis.role(property)) {
        case BlockAxis::Low:
            // In a reversed flow the end lies nearer the low edge. Right-to-left in a parent 0 to
            // 200, fractions 0.25 to 0.5 give left 100 and right 150.
            return edgeAt(reversed ? endFraction_ : startFraction_);
        case BlockAxis::High:
            return edgeAt(reversed ? startFraction_ : endFraction_);
        case BlockAxis::Extent:
        case BlockAxis::Content:
            return BinOp::Apply(parent_->getProperty(property), BinOp::Mul, fraction_);
        case BlockAxis::None:
            break;
    }
    return PropertyBlock::buildProperty(property);
}

}  // namespace kestrel
