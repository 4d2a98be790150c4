#pragma once
// The largest block of aspect ratioX : ratioY that fits the parent, placed as an aligned block.
// The multiplier m is the smaller of the parent's content width ÷ ratioX and content height ÷
// ratioY. When the block affects the scale its content is ratioX × ratioY design units at m
// times the parent's scale ("fit"); otherwise it keeps the parent's scale and its content is
// m times the ratios ("aspect"). Both give the same rectangle in pixels.

#include "adaptive/layout/AlignBlock.h"

namespace kestrel {

class AspectBlock : public AlignBlock {
public:
    AspectBlock(LayoutBlockPtr parent, RXValuePtr ratioX, RXValuePtr ratioY, RXValuePtr alignX,
                RXValuePtr alignY, bool affectsScale);

    const RXValuePtr& getMultiplier();

    std::string className() const override { return "AspectBlock"; }

protected:
    RXValuePtr buildProperty(Property property) override;

private:
    bool affectsScale_;
    RXValuePtr multiplier_;
};

}  // namespace kestrel
