#pragma once
// A block of a size in design units placed inside the parent so that alignment fractions of
// the free space lie before it (0 at the parent's left or top edge, 1 at its right or bottom).

#include "adaptive/layout/details/PropertyBlock.h"

namespace kestrel {

class AlignBlock : public PropertyBlock {
public:
    AlignBlock(LayoutBlockPtr parent, RXValuePtr ratioX, RXValuePtr ratioY, RXValuePtr alignX,
               RXValuePtr alignY);

    // The parent's width (height) minus this block's, built once.
    const RXValuePtr& getXFreeSpace();
    const RXValuePtr& getYFreeSpace();

    std::string className() const override { return "AlignBlock"; }

protected:
    RXValuePtr buildProperty(Property property) override;

    RXValuePtr ratioX_, ratioY_;

private:
    RXValuePtr alignX_, alignY_, xFreeSpace_, yFreeSpace_;
};

}  // namespace kestrel
