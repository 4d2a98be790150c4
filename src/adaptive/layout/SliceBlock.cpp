/*
 * Splits a parent at a distance from one side and describes either the strip or the remainder.
 * Only properties on that side's axis are built here; the other axis, the scale and the reference
 * object come from the base. A Cut and a Rest with equal arguments meet at the same edge, because
 * both measure the same pixel size from the same side.
 */
#include "adaptive/layout/SliceBlock.h"

#include "adaptive/layout/details/BlockAxis.h"
#include "adaptive/layout/details/LayoutOperand.h"
#include "adaptive/rx/RXOps.h"

namespace kestrel {

// side_ is kept as a reference, so the side passed in must outlive the block.
SliceBlock::SliceBlock(LayoutBlockPtr parent, Type type, const BlockSide& side, RXValuePtr size)
    : PropertyBlock(std::move(parent)), type_(type), side_(side), size_(OrZero(std::move(size))) {}

const RXValuePtr& SliceBlock::getGlobalSize() {
    if (!globalSize_)
        globalSize_ = BinOp::Apply(size_, BinOp::Mul, parent_->getContentScale());
    return globalSize_;
}

RXValuePtr SliceBlock::buildProperty(Property property) {
    const BlockAxis& axis = BlockAxis::Of(side_);
    const bool atLow = BlockAxis::IsLow(side_);
    const BlockAxis::Role role = axis.role(property);
    const auto parentOf = [&](ILayoutBlock::Property p) { return parent_->getProperty(p); };
    // A strip keeps the parent's edge at its own side and computes the opposite one. For 20 units
    // at scale 2 in a parent from 0 to 300, a cut at the high side starts at 300 - 40 = 260, and
    // one at the low side ends at 0 + 40 = 40.
    if (type_ == Cut) {
        switch (role) {
            case BlockAxis::Low:
                if (!atLow)
                    return BinOp::Apply(parentOf(axis.high), BinOp::Sub, getGlobalSize());
                break;
            case BlockAxis::High:
                if (atLow)
                    return BinOp::Apply(parentOf(axis.low), BinOp::Add, getGlobalSize());
                break;
            case BlockAxis::Extent:
                return getGlobalSize();
            case BlockAxis::Content:
                return size_;
            case BlockAxis::None:
                break;
        }
        return PropertyBlock::buildProperty(property);
    }
    // The remainder moves the edge at the slice's side and keeps the far one. With the same
    // numbers a low-side slice leaves 40 to 300, an extent of 300 - 40 = 260 pixels and a content
    // size of 150 - 20 = 130 units.
    switch (role) {
        case BlockAxis::Low:
            if (atLow)
                return BinOp::Apply(parentOf(axis.low), BinOp::Add, getGlobalSize());
            break;
        case BlockAxis::High:
            if (!atLow)
                return BinOp::Apply(parentOf(axis.high), BinOp::Sub, getGlobalSize());
            break;
        case BlockAxis::Extent:
            return BinOp::Apply(parentOf(axis.extent), BinOp::Sub, getGlobalSize());
        case BlockAxis::Content:
            return BinOp::Apply(parentOf(axis.content), BinOp::Sub, size_);
        case BlockAxis::None:
            break;
    }
    return PropertyBlock::buildProperty(property);
}

}  // namespace kestrel
