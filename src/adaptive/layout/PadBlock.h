#pragma once
// A parent block with paddings in design units taken off its sides. An absent padding leaves
// that side the parent's own edge; width and height (and the content sizes) change only when a
// padding of their axis is present.

#include <array>

#include "adaptive/layout/details/PropertyBlock.h"

namespace kestrel {

class PadBlock : public PropertyBlock {
public:
    PadBlock(LayoutBlockPtr parent, RXValuePtr padLeft, RXValuePtr padTop, RXValuePtr padRight,
             RXValuePtr padBottom);

    std::string className() const override { return "PadBlock"; }

protected:
    RXValuePtr buildProperty(Property property) override;

private:
    // The padding of that edge in pixels (padding × scale), built once; none when absent.
    const RXValuePtr& globalPad(Property edge);

    std::array<RXValuePtr, PropertyCount> pads_, globalPads_;
};

}  // namespace kestrel
