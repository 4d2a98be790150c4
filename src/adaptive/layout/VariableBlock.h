#pragma once
// A block that forwards every property to a target block that can be replaced. Each property
// is a proxy made on first request; without a target every property is null (0 in arithmetic).

#include "adaptive/layout/details/LazyBlock.h"

namespace kestrel {

class VariableBlock : public LazyBlock {
public:
    explicit VariableBlock(LayoutBlockPtr target = nullptr) : target_(std::move(target)) {}

    const LayoutBlockPtr& target() const { return target_; }
    // The same target (or none again) changes nothing. Otherwise each proxy made so far follows
    // the new block, one after another (left, top, right, bottom, width, height, content scale,
    // content width, content height, RCS), each retarget telling its listeners at once.
    void setTarget(LayoutBlockPtr target);

    std::string className() const override { return "VariableBlock"; }

protected:
    RXValuePtr makeProperty(Property property) override;

private:
    RXValuePtr targetValue(Property property) const;

    LayoutBlockPtr target_;
};

}  // namespace kestrel
