#pragma once
// A block read through a reactive value that holds a block: every property reads the same
// property of whatever block the value holds at that moment.

#include <array>

#include "adaptive/layout/ILayoutBlock.h"

namespace kestrel {

class ProxyBlock : public ILayoutBlock {
public:
    explicit ProxyBlock(RXValuePtr block) : block_(std::move(block)) {}

    const RXValuePtr& getRCS() override { return property(RCS); }
    const RXValuePtr& getLeft() override { return property(Left); }
    const RXValuePtr& getTop() override { return property(Top); }
    const RXValuePtr& getRight() override { return property(Right); }
    const RXValuePtr& getBottom() override { return property(Bottom); }
    const RXValuePtr& getWidth() override { return property(Width); }
    const RXValuePtr& getHeight() override { return property(Height); }
    const RXValuePtr& getContentScale() override { return property(ContentScale); }
    const RXValuePtr& getContentWidth() override { return property(ContentWidth); }
    const RXValuePtr& getContentHeight() override { return property(ContentHeight); }

    std::string className() const override { return "ProxyBlock"; }

private:
    const RXValuePtr& property(Property property);

    RXValuePtr block_;
    std::array<RXValuePtr, PropertyCount> properties_;
};

}  // namespace kestrel
