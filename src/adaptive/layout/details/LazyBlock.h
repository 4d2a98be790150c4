#pragma once
// A block whose every property is made by one hook on its first request and then kept.

#include <array>

#include "adaptive/layout/ILayoutBlock.h"

namespace kestrel {

class LazyBlock : public ILayoutBlock {
public:
    const RXValuePtr& getRCS() final { return property(RCS); }
    const RXValuePtr& getLeft() final { return property(Left); }
    const RXValuePtr& getTop() final { return property(Top); }
    const RXValuePtr& getRight() final { return property(Right); }
    const RXValuePtr& getBottom() final { return property(Bottom); }
    const RXValuePtr& getWidth() final { return property(Width); }
    const RXValuePtr& getHeight() final { return property(Height); }
    const RXValuePtr& getContentScale() final { return property(ContentScale); }
    const RXValuePtr& getContentWidth() final { return property(ContentWidth); }
    const RXValuePtr& getContentHeight() final { return property(ContentHeight); }

protected:
    virtual RXValuePtr makeProperty(Property property) = 0;
    // The property's value when it has been made, else null.
    const RXValuePtr& made(Property property) const { return properties_[property]; }

private:
    const RXValuePtr& property(Property property) {
        RXValuePtr& slot = properties_[property];
        if (!slot)
            slot = makeProperty(property);
        return slot;
    }

    std::array<RXValuePtr, PropertyCount> properties_;
};

}  // namespace kestrel
