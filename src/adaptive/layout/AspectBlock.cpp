/*
 * Fits a fixed aspect into the parent by changing either the content scale or the content size by
 * one shared multiplier, and leaves extents and edges to AlignBlock, which derives them from those
 * two.
 */
#include "adaptive/layout/AspectBlock.h"

#include "adaptive/rx/RXOps.h"

namespace kestrel {

AspectBlock::AspectBlock(LayoutBlockPtr parent, RXValuePtr ratioX, RXValuePtr ratioY,
                         RXValuePtr alignX, RXValuePtr alignY, bool affectsScale)
    : AlignBlock(std::move(parent), std::move(ratioX), std::move(ratioY), std::move(alignX),
                 std::move(alignY)),
      affectsScale_(affectsScale) {}

// The smaller quotient wins so that neither side overflows: parent content 300 × 200 with ratios
// 100 × 100 gives min(3, 2) = 2.
const RXValuePtr& AspectBlock::getMultiplier() {
    if (!multiplier_)
        multiplier_ =
            BinOp::Apply(BinOp::Apply(parent_->getContentWidth(), BinOp::Div, ratioX_), BinOp::Min,
                         BinOp::Apply(parent_->getContentHeight(), BinOp::Div, ratioY_));
    return multiplier_;
}

RXValuePtr AspectBlock::buildProperty(Property property) {
    switch (property) {
        case ContentScale:
            if (affectsScale_)
                return BinOp::Apply(parent_->getContentScale(), BinOp::Mul, getMultiplier());
            break;
        // Exactly one of scale and content takes the multiplier; applying it to both would count
        // it twice in the extent. When the scale has it, AlignBlock returns the plain ratio.
        case ContentWidth:
            if (!affectsScale_)
                return BinOp::Apply(ratioX_, BinOp::Mul, getMultiplier());
            break;
        case ContentHeight:
            if (!affectsScale_)
                return BinOp::Apply(ratioY_, BinOp::Mul, getMultiplier());
            break;
        default:
            break;
    }
    return AlignBlock::buildProperty(property);
}

}  // namespace kestrel
