#pragma once
// A row or column of items packed along one axis of a parent block. Items ask for a fixed size
// in design units, a weight, or both; the pixels the fixed sizes leave free are shared among
// the weighted items in proportion to their weights.
//
// While the weights sum to a non-zero number the layout covers the parent's whole extent;
// otherwise it is exactly as long as its fixed items, flush with the start of the flow. Its
// main-axis content extent is the sum of the fixed sizes in both forms.

#include <memory>
#include <vector>

#include "adaptive/layout/details/PropertyBlock.h"

namespace kestrel {

class BlockFlowDirection;
class FlexFlow;
class FlexLayoutBlock;
class RXSum;

class FlexLayout : public PropertyBlock {
public:
    FlexLayout(LayoutBlockPtr parent, const BlockFlowDirection& direction);
    ~FlexLayout() override;

    // Appends an item; weight and size may each be none, but not both: that raises "required
    // weight or size" and changes nothing.
    std::shared_ptr<FlexLayoutBlock> pack(RXValuePtr weight, RXValuePtr size);

    const std::shared_ptr<RXSum>& getWeights() const;
    const RXValuePtr& getFreeSize();
    const RXValuePtr& getFreeContentSize();
    const std::vector<std::shared_ptr<FlexLayoutBlock>>& items() const { return items_; }

    std::string className() const override { return "FlexLayout"; }

protected:
    RXValuePtr buildProperty(Property property) override;

private:
    std::shared_ptr<FlexFlow> flow_;
    std::vector<std::shared_ptr<FlexLayoutBlock>> items_;
};

}  // namespace kestrel
