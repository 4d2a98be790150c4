#pragma once
// A parent block moved by offsets in design units; an absent offset leaves that axis's edges
// the parent's own.

#include "adaptive/layout/details/PropertyBlock.h"

namespace kestrel {

class OffsetBlock : public PropertyBlock {
public:
    OffsetBlock(LayoutBlockPtr parent, RXValuePtr offX, RXValuePtr offY);

    std::string className() const override { return "OffsetBlock"; }

protected:
    RXValuePtr buildProperty(Property property) override;

private:
    // offset × scale for the horizontal (x) or vertical axis, built once.
    const RXValuePtr& globalOffset(bool horizontal);

    RXValuePtr offX_, offY_, globalOffX_, globalOffY_;
};

}  // namespace kestrel
