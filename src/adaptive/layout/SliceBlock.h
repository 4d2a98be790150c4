#pragma once
// A strip of a parent block: the strip of a size in design units at one side (Cut), or what
// remains of the parent when that strip is removed (Rest).

#include "adaptive/layout/details/PropertyBlock.h"

namespace kestrel {

class BlockSide;

class SliceBlock : public PropertyBlock {
public:
    enum Type { Cut = 0, Rest = 1 };

    SliceBlock(LayoutBlockPtr parent, Type type, const BlockSide& side, RXValuePtr size);

    // The size in pixels: size × the parent's content scale, built once.
    const RXValuePtr& getGlobalSize();

    std::string className() const override { return "SliceBlock"; }

protected:
    RXValuePtr buildProperty(Property property) override;

private:
    Type type_;
    const BlockSide& side_;
    RXValuePtr size_, globalSize_;
};

}  // namespace kestrel
