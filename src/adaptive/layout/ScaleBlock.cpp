/*
 * Changes the size of a design unit without moving the rectangle: edges and pixel sizes fall
 * through to the base.
 */
#include "adaptive/layout/ScaleBlock.h"

#include "adaptive/layout/details/LayoutOperand.h"
#include "adaptive/rx/RXOps.h"

namespace kestrel {

ScaleBlock::ScaleBlock(LayoutBlockPtr parent, RXValuePtr scale)
    : PropertyBlock(std::move(parent)), scale_(OrZero(std::move(scale))) {}

RXValuePtr ScaleBlock::buildProperty(Property property) {
    switch (property) {
        // Scale and content size change inversely, which keeps their product: factor 2 on scale
        // 1.5 and content width 200 gives 3 and 100, still 300 pixels.
        case ContentScale:
            return BinOp::Apply(scale_, BinOp::Mul, parent_->getContentScale());
        case ContentWidth:
        case ContentHeight:
            return BinOp::Apply(parent_->getProperty(property), BinOp::Div, scale_);
        default:
            return PropertyBlock::buildProperty(property);
    }
}

}  // namespace kestrel
