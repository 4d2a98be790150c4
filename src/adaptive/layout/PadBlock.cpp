/*
 * Shrinks a rectangle by subtracting paddings, in pixels for edges and extents and in design units
 * for content sizes. buildProperty() looks for the axis on which the property has a role and
 * builds an expression only if a padding affects it; otherwise the base answers. globalPad() holds
 * the pixel form, so an edge and the extent of its axis use the same value object.
 */
#include "adaptive/layout/PadBlock.h"

#include "adaptive/layout/details/BlockAxis.h"
#include "adaptive/layout/details/LayoutOperand.h"
#include "adaptive/rx/RXOps.h"

namespace kestrel {

PadBlock::PadBlock(LayoutBlockPtr parent, RXValuePtr padLeft, RXValuePtr padTop,
                   RXValuePtr padRight, RXValuePtr padBottom)
    : PropertyBlock(std::move(parent)) {
    // The arrays are indexed by property code; only the four edge slots are filled and the rest
    // stay null.
    pads_[Left] = std::move(padLeft);
    pads_[Top] = std::move(padTop);
    pads_[Right] = std::move(padRight);
    pads_[Bottom] = std::move(padBottom);
}

const RXValuePtr& PadBlock::globalPad(Property edge) {
    RXValuePtr& slot = globalPads_[edge];
    if (pads_[edge] && !slot)
        slot = BinOp::Apply(pads_[edge], BinOp::Mul, getContentScale());
    return slot;
}

RXValuePtr PadBlock::buildProperty(Property property) {
    for (const BlockAxis* axis : {&BlockAxis::Horizontal, &BlockAxis::Vertical}) {
        const RXValuePtr& padLow = pads_[axis->low];
        const RXValuePtr& padHigh = pads_[axis->high];
        switch (axis->role(property)) {
            case BlockAxis::Low:
                if (padLow)
                    return BinOp::Apply(parent_->getProperty(axis->low), BinOp::Add,
                                        globalPad(axis->low));
                break;
            case BlockAxis::High:
                if (padHigh)
                    return BinOp::Apply(parent_->getProperty(axis->high), BinOp::Sub,
                                        globalPad(axis->high));
                break;
            // One padding is enough to change the extent, so OrZero fills in for the absent one. A
            // parent width of 300 with paddings 10 and 5 at scale 2 gives 300 - (20 + 10) = 270.
            case BlockAxis::Extent:
                if (padLow || padHigh)
                    return BinOp::Apply(parent_->getProperty(axis->extent), BinOp::Sub,
                                        BinOp::Apply(OrZero(globalPad(axis->low)), BinOp::Add,
                                                     OrZero(globalPad(axis->high))));
                break;
            // The raw paddings are used here, as content sizes are design units: 150 - (10 + 5) =
            // 135, which is 270 pixels at scale 2.
            case BlockAxis::Content:
                if (padLow || padHigh)
                    return BinOp::Apply(parent_->getProperty(axis->content), BinOp::Sub,
                                        BinOp::Apply(OrZero(padLow), BinOp::Add, OrZero(padHigh)));
                break;
            // Only a property without a role on this axis goes on to the next one. The break after
            // the switch ends the search for a property whose axis was found but whose padding is
            // absent.
            case BlockAxis::None:
                continue;
        }
        break;
    }
    return PropertyBlock::buildProperty(property);
}

}  // namespace kestrel
