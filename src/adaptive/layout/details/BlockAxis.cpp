/*
 * Maps block property codes to their part on one axis, and sides to their axis, so that a single
 * formula can serve both directions.
 */
#include "adaptive/layout/details/BlockAxis.h"

#include "adaptive/layout/BlockSide.h"

namespace kestrel {

const BlockAxis BlockAxis::Horizontal{ILayoutBlock::Left, ILayoutBlock::Right, ILayoutBlock::Width,
                                      ILayoutBlock::ContentWidth};
const BlockAxis BlockAxis::Vertical{ILayoutBlock::Top, ILayoutBlock::Bottom, ILayoutBlock::Height,
                                    ILayoutBlock::ContentHeight};

const BlockAxis& BlockAxis::Of(const BlockSide& side) {
    // Sides are compared by address, not by content, so only the shared Left and Right objects
    // select Horizontal.
    return &side == &BlockSide::Left || &side == &BlockSide::Right ? Horizontal : Vertical;
}

// On Horizontal, Left gives Low and Top gives None.
BlockAxis::Role BlockAxis::role(int32_t property) const {
    if (property == low)
        return Low;
    if (property == high)
        return High;
    if (property == extent)
        return Extent;
    if (property == content)
        return Content;
    return None;
}

bool BlockAxis::IsLow(const BlockSide& side) {
    return &side == &BlockSide::Left || &side == &BlockSide::Top;
}

}  // namespace kestrel
