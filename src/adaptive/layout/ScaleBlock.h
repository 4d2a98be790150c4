#pragma once
// The parent's rectangle with its content scale multiplied by a factor and its content size
// divided by it.

#include "adaptive/layout/details/PropertyBlock.h"

namespace kestrel {

class ScaleBlock : public PropertyBlock {
public:
    ScaleBlock(LayoutBlockPtr parent, RXValuePtr scale);

    std::string className() const override { return "ScaleBlock"; }

protected:
    RXValuePtr buildProperty(Property property) override;

private:
    RXValuePtr scale_;
};

}  // namespace kestrel
