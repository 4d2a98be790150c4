#pragma once
// A block that forwards every property to a target block that can be replaced. Each property
// is a proxy made on first request; without a target every property is null (0 in arithmetic).

#include <array>

#include "adaptive/layout/ILayoutBlock.h"

namespace kestrel {

class VariableBlock : public ILayoutBlock {
public:
    explicit VariableBlock(LayoutBlockPtr target = nullptr) : target_(std::move(target)) {}

    const LayoutBlockPtr& target() const { return target_; }
    // The same target (or none again) changes nothing. Otherwise each proxy made so far follows
    // the new block, one after another (left, top, right, bottom, width, height, content scale,
    // content width, content height, RCS), each retarget telling its listeners at once.
    void setTarget(LayoutBlockPtr target);

    const RXValuePtr& getRCS() override { return proxy(RCS); }
    const RXValuePtr& getLeft() override { return proxy(Left); }
    const RXValuePtr& getTop() override { return proxy(Top); }
    const RXValuePtr& getRight() override { return proxy(Right); }
    const RXValuePtr& getBottom() override { return proxy(Bottom); }
    const RXValuePtr& getWidth() override { return proxy(Width); }
    const RXValuePtr& getHeight() override { return proxy(Height); }
    const RXValuePtr& getContentScale() override { return proxy(ContentScale); }
    const RXValuePtr& getContentWidth() override { return proxy(ContentWidth); }
    const RXValuePtr& getContentHeight() override { return proxy(ContentHeight); }

    std::string className() const override { return "VariableBlock"; }

private:
    const RXValuePtr& proxy(Property property);
    RXValuePtr targetValue(Property property) const;

    LayoutBlockPtr target_;
    std::array<RXValuePtr, PropertyCount> proxies_;
};

}  // namespace kestrel
