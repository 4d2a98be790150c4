/*
 * Decides for each property, from the bit set, whether to hand out the other block's value, the
 * parent's, or one computed here. Computed sizes go through this block's own getProperty() and
 * getContentScale(), so they agree with whichever edges and scale the bits selected.
 */
#include "adaptive/layout/FuseBlock.h"

#include "adaptive/layout/details/BlockAxis.h"
#include "adaptive/rx/RXOps.h"
#include "error/Error.h"

namespace kestrel {

FuseBlock::FuseBlock(LayoutBlockPtr parent, LayoutBlockPtr other, int32_t props)
    : PropertyBlock(std::move(parent)), other_(std::move(other)), props_(props) {
    if (!other_)
        throw Error("a fuse block needs another block");
}

RXValuePtr FuseBlock::buildProperty(Property property) {
    // The scale belongs to neither axis, so it is settled before the loop over the axes.
    if (property == ContentScale)
        return has(ScaleBit) ? other_->getContentScale() : PropertyBlock::buildProperty(property);
    for (const bool horizontal : {true, false}) {
        const BlockAxis& axis = horizontal ? BlockAxis::Horizontal : BlockAxis::Vertical;
        const bool low = has(horizontal ? LeftBit : TopBit);
        const bool high = has(horizontal ? RightBit : BottomBit);
        switch (axis.role(property)) {
            case BlockAxis::Low:
                return low ? other_->getProperty(property) : PropertyBlock::buildProperty(property);
            case BlockAxis::High:
                return high ? other_->getProperty(property)
                            : PropertyBlock::buildProperty(property);
            // With only LeftBit set, the other block's left at 40 and the parent's right at 300,
            // the width is 300 - 40 = 260; neither block's own width would fit these edges.
            case BlockAxis::Extent:
                if (low && high)
                    return other_->getProperty(property);
                if (low || high)
                    return BinOp::Apply(getProperty(axis.high), BinOp::Sub, getProperty(axis.low));
                return PropertyBlock::buildProperty(property);
            // A content size can be taken over whole only if both edges and the scale come from
            // one block. A mixture is divided afresh: 260 pixels at scale 2 give 130 units.
            // ScaleBit alone also lands here, dividing the parent's extent by the other's scale.
            case BlockAxis::Content:
                if (low && high && has(ScaleBit))
                    return other_->getProperty(property);
                if (low || high || has(ScaleBit))
                    return BinOp::Apply(getProperty(axis.extent), BinOp::Div, getContentScale());
                return PropertyBlock::buildProperty(property);
            // No role on the horizontal axis: this leaves the switch only, and the loop goes on to
            // the vertical one.
            case BlockAxis::None:
                break;
        }
    }
    return PropertyBlock::buildProperty(property);
}

}  // namespace kestrel
