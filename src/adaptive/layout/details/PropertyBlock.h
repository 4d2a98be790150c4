#pragma once
// A derived block whose edges, sizes and content scale are all built by one hook, which gets
// the property's code; the reference object is always the parent's.

#include "adaptive/layout/CustomBlock.h"

namespace kestrel {

class PropertyBlock : public CustomBlock {
public:
    using CustomBlock::CustomBlock;

protected:
    // The base returns the parent's own value object.
    virtual RXValuePtr buildProperty(Property property);

private:
    RXValuePtr buildLeft() final { return buildProperty(Left); }
    RXValuePtr buildRight() final { return buildProperty(Right); }
    RXValuePtr buildTop() final { return buildProperty(Top); }
    RXValuePtr buildBottom() final { return buildProperty(Bottom); }
    RXValuePtr buildWidth() final { return buildProperty(Width); }
    RXValuePtr buildHeight() final { return buildProperty(Height); }
    RXValuePtr buildContentScale() final { return buildProperty(ContentScale); }
    RXValuePtr buildContentWidth() final { return buildProperty(ContentWidth); }
    RXValuePtr buildContentHeight() final { return buildProperty(ContentHeight); }
};

}  // namespace kestrel
