#pragma once
// A block of a size in design units placed so that an anchor point (design units from the
// parent's left and top edges) lies at alignment fractions of its width and height.

#include "adaptive/layout/details/PropertyBlock.h"

namespace kestrel {

class AnchorBlock : public PropertyBlock {
public:
    AnchorBlock(LayoutBlockPtr parent, RXValuePtr ratioX, RXValuePtr ratioY, RXValuePtr anchorX,
                RXValuePtr anchorY, RXValuePtr alignX, RXValuePtr alignY);

    std::string className() const override { return "AnchorBlock"; }

protected:
    RXValuePtr buildProperty(Property property) override;

private:
    RXValuePtr ratioX_, ratioY_, anchorX_, anchorY_, alignX_, alignY_;
};

}  // namespace kestrel
