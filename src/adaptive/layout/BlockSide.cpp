/*
 * Defines the shared side instances, each paired with the block property of its edge, and the
 * lookups between them.
 */
#include "adaptive/layout/BlockSide.h"

namespace kestrel {

const BlockSide BlockSide::Left("left", ILayoutBlock::Left);
const BlockSide BlockSide::Top("top", ILayoutBlock::Top);
const BlockSide BlockSide::Right("right", ILayoutBlock::Right);
const BlockSide BlockSide::Bottom("bottom", ILayoutBlock::Bottom);

const BlockSide* BlockSide::Find(std::string_view id) {
    for (const BlockSide* side : {&Left, &Top, &Right, &Bottom})
        if (side->id_ == id)
            return side;
    return nullptr;
}

// Comparing addresses is enough because sides cannot be copied; Bottom is the case left for the
// last return.
const BlockSide& BlockSide::opposite() const {
    if (this == &Left)
        return Right;
    if (this == &Right)
        return Left;
    if (this == &Top)
        return Bottom;
    return Top;
}

}  // namespace kestrel
