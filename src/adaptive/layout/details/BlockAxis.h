#pragma once
// One axis of a block: its low and high edges, its extent in pixels and its extent in design
// units, as block property codes.

#include "adaptive/layout/ILayoutBlock.h"

namespace kestrel {

class BlockSide;

struct BlockAxis {
    enum Role { None, Low, High, Extent, Content };

    ILayoutBlock::Property low, high, extent, content;

    static const BlockAxis Horizontal, Vertical;
    // The axis across which the side lies (left and right: horizontal).
    static const BlockAxis& Of(const BlockSide& side);

    // What the property is on this axis; None for a property of the other axis or none.
    Role role(int32_t property) const;
    // The side's own edge is the axis's low edge (left or top).
    static bool IsLow(const BlockSide& side);
};

}  // namespace kestrel
