#pragma once
// What a flex layout shares with its items: the parent, the direction, the sums of the weights
// and of the fixed sizes, and the free extents, each built once on first use. The items hold
// this and not the layout, so a layout that owns its items is no cycle.

#include <memory>

#include "adaptive/layout/ILayoutBlock.h"
#include "adaptive/rx/RXValues.h"

namespace kestrel {

class BlockFlowDirection;
struct BlockAxis;

class FlexFlow {
public:
    FlexFlow(LayoutBlockPtr parent, const BlockFlowDirection& direction);

    const LayoutBlockPtr& parent() const { return parent_; }
    const BlockFlowDirection& direction() const { return direction_; }
    const BlockAxis& axis() const { return axis_; }
    const std::shared_ptr<RXSum>& weights() const { return weights_; }
    const std::shared_ptr<RXSum>& sizes() const { return sizes_; }
    // The parent's main-axis extent minus the fixed sizes, in pixels and in design units.
    const RXValuePtr& freeSize();
    const RXValuePtr& freeContentSize();

private:
    LayoutBlockPtr parent_;
    const BlockFlowDirection& direction_;
    const BlockAxis& axis_;
    std::shared_ptr<RXSum> weights_ = std::make_shared<RXSum>();
    std::shared_ptr<RXSum> sizes_ = std::make_shared<RXSum>();
    RXValuePtr freeSize_, freeContentSize_;
};

}  // namespace kestrel
