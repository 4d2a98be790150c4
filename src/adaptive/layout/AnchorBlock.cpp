/*
 * Builds a block's size and edges from an anchor point measured in the parent's units. The ratios
 * and the anchor are both multiplied by the parent's content scale, while the alignments are
 * fractions of the block's own extent. Both edges are reckoned from the parent's low edge, so the
 * parent's far edge and its size play no part in the placement.
 */
#include "adaptive/layout/AnchorBlock.h"

#include "adaptive/layout/details/BlockAxis.h"
#include "adaptive/layout/details/LayoutOperand.h"
#include "adaptive/rx/RXOps.h"

namespace kestrel {

// An operand left out becomes zero, so a block without anchor or alignment starts at the parent's
// low edge.
AnchorBlock::AnchorBlock(LayoutBlockPtr parent, RXValuePtr ratioX, RXValuePtr ratioY,
                         RXValuePtr anchorX, RXValuePtr anchorY, RXValuePtr alignX,
                         RXValuePtr alignY)
    : PropertyBlock(std::move(parent)),
      ratioX_(OrZero(std::move(ratioX))),
      ratioY_(OrZero(std::move(ratioY))),
      anchorX_(OrZero(std::move(anchorX))),
      anchorY_(OrZero(std::move(anchorY))),
      alignX_(OrZero(std::move(alignX))),
      alignY_(OrZero(std::move(alignY))) {}

RXValuePtr AnchorBlock::buildProperty(Property property) {
    for (const bool horizontal : {true, false}) {
        const BlockAxis& axis = horizontal ? BlockAxis::Horizontal : BlockAxis::Vertical;
        const RXValuePtr& ratio = horizontal ? ratioX_ : ratioY_;
        const RXValuePtr& anchor = horizontal ? anchorX_ : anchorY_;
        const RXValuePtr& align = horizontal ? alignX_ : alignY_;
        const RXValuePtr& scale = parent_->getContentScale();
        switch (axis.role(property)) {
            case BlockAxis::Content:
                return ratio;
            case BlockAxis::Extent:
                return BinOp::Apply(ratio, BinOp::Mul, scale);
            case BlockAxis::Low:
                // Parent's low edge 10, scale 2, anchor 50, ratio 30, align 0.5: the extent is 60
                // and the low edge 10 + 100 − 30 = 80.
                return BinOp::Apply(
                    parent_->getProperty(axis.low), BinOp::Add,
                    BinOp::Apply(BinOp::Apply(anchor, BinOp::Mul, scale), BinOp::Sub,
                                 BinOp::Apply(getProperty(axis.extent), BinOp::Mul, align)));
            case BlockAxis::High:
                // With the same numbers the high edge is 10 + 100 + 60 × 0.5 = 140, which keeps
                // high minus low equal to the extent.
                return BinOp::Apply(
                    parent_->getProperty(axis.low), BinOp::Add,
                    BinOp::Apply(BinOp::Apply(anchor, BinOp::Mul, scale), BinOp::Add,
                                 BinOp::Apply(getProperty(axis.extent), BinOp::Mul,
                                              BinOp::Apply(Value(1.0), BinOp::Sub, align))));
            case BlockAxis::None:
                break;
        }
    }
    return PropertyBlock::buildProperty(property);
}

}  // namespace kestrel
