/*
 * Moves a rectangle by adding a pixel offset to both edges of an axis. Sizes and scale fall
 * through to the base, since shifting both edges equally keeps their distance.
 */
#include "adaptive/layout/OffsetBlock.h"

#include "adaptive/layout/details/BlockAxis.h"
#include "adaptive/rx/RXOps.h"

namespace kestrel {

OffsetBlock::OffsetBlock(LayoutBlockPtr parent, RXValuePtr offX, RXValuePtr offY)
    : PropertyBlock(std::move(parent)), offX_(std::move(offX)), offY_(std::move(offY)) {}

const RXValuePtr& OffsetBlock::globalOffset(bool horizontal) {
    // Both edges of an axis share this one product: an offset of 10 at scale 2 takes edges 100 and
    // 200 to 120 and 220.
    RXValuePtr& slot = horizontal ? globalOffX_ : globalOffY_;
    if (!slot)
        slot = BinOp::Apply(horizontal ? offX_ : offY_, BinOp::Mul, getContentScale());
    return slot;
}

RXValuePtr OffsetBlock::buildProperty(Property property) {
    for (const bool horizontal : {true, false}) {
        const BlockAxis& axis = horizontal ? BlockAxis::Horizontal : BlockAxis::Vertical;
        const BlockAxis::Role role = axis.role(property);
        // The test for a present offset must come first, as globalOffset() multiplies without
        // checking for null.
        if ((role == BlockAxis::Low || role == BlockAxis::High) && (horizontal ? offX_ : offY_))
            return BinOp::Apply(parent_->getProperty(property), BinOp::Add,
                                globalOffset(horizontal));
    }
    return PropertyBlock::buildProperty(property);
}

}  // namespace kestrel
