#pragma once
// A block that takes the edges and content scale named in a bit set from another block and
// everything else from its parent. A size whose two edges both come from the other block is
// the other's; with one of them it is this block's far edge minus its near edge. The reference
// object is always the parent's, and edges from the other block are used as they are.

#include <cstdint>

#include "adaptive/layout/details/PropertyBlock.h"

namespace kestrel {

class FuseBlock : public PropertyBlock {
public:
    static constexpr int32_t LeftBit = 1, TopBit = 2, RightBit = 4, BottomBit = 8, ScaleBit = 16;

    // Raises "a fuse block needs another block" without one.
    FuseBlock(LayoutBlockPtr parent, LayoutBlockPtr other, int32_t props);

    std::string className() const override { return "FuseBlock"; }

protected:
    RXValuePtr buildProperty(Property property) override;

private:
    bool has(int32_t bit) const { return (props_ & bit) != 0; }

    LayoutBlockPtr other_;
    int32_t props_;
};

}  // namespace kestrel
