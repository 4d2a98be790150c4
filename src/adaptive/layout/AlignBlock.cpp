/*
 * Derives size, free space and edges as reactive expressions over the parent's values. Size comes
 * from content and scale, free space from size, and edges from free space, so building an edge
 * never needs the other edge.
 */
#include "adaptive/layout/AlignBlock.h"

#include "adaptive/layout/details/BlockAxis.h"
#include "adaptive/layout/details/LayoutOperand.h"
#include "adaptive/rx/RXOps.h"

namespace kestrel {

AlignBlock::AlignBlock(LayoutBlockPtr parent, RXValuePtr ratioX, RXValuePtr ratioY,
                       RXValuePtr alignX, RXValuePtr alignY)
    : PropertyBlock(std::move(parent)),
      ratioX_(OrZero(std::move(ratioX))),
      ratioY_(OrZero(std::move(ratioY))),
      alignX_(OrZero(std::move(alignX))),
      alignY_(OrZero(std::move(alignY))) {}

// Relies on getWidth() not depending on Left or Right; a subclass that derived its width from an
// edge would recurse here.
const RXValuePtr& AlignBlock::getXFreeSpace() {
    if (!xFreeSpace_)
        xFreeSpace_ = BinOp::Apply(parent_->getWidth(), BinOp::Sub, getWidth());
    return xFreeSpace_;
}

const RXValuePtr& AlignBlock::getYFreeSpace() {
    if (!yFreeSpace_)
        yFreeSpace_ = BinOp::Apply(parent_->getHeight(), BinOp::Sub, getHeight());
    return yFreeSpace_;
}

RXValuePtr AlignBlock::buildProperty(Property property) {
    // A property without a role on the horizontal axis is tried on the vertical one, since the
    // break below leaves only the switch.
    for (const bool horizontal : {true, false}) {
        const BlockAxis& axis = horizontal ? BlockAxis::Horizontal : BlockAxis::Vertical;
        const RXValuePtr& align = horizontal ? alignX_ : alignY_;
        switch (axis.role(property)) {
            case BlockAxis::Content:
                return horizontal ? ratioX_ : ratioY_;
            case BlockAxis::Extent:
                // Asks for the content property instead of the ratio, so a subclass that changes
                // its content, as AspectBlock does, gets a matching extent.
                return BinOp::Apply(getProperty(axis.content), BinOp::Mul, getContentScale());
            case BlockAxis::Low:
                return BinOp::Apply(parent_->getProperty(axis.low), BinOp::Add,
                                    BinOp::Apply(horizontal ? getXFreeSpace() : getYFreeSpace(),
                                                 BinOp::Mul, align));
            case BlockAxis::High:
                // Parent 0 to 100, width 40, align 0.25: free space 60, low edge 0 + 15, high edge
                // 100 − 45 = 55.
                return BinOp::Apply(
                    parent_->getProperty(axis.high), BinOp::Sub,
                    BinOp::Apply(horizontal ? getXFreeSpace() : getYFreeSpace(), BinOp::Mul,
                                 BinOp::Apply(Value(1.0), BinOp::Sub, align)));
            case BlockAxis::None:
                break;
        }
    }
    return PropertyBlock::buildProperty(property);
}

}  // namespace kestrel
