#pragma once
// One item of a flex layout. Its parent is the layout's parent block. Along the flow it starts
// where the item packed before it ends (the first at the parent's start edge) and is
// size × scale + free × weight ÷ weights sum pixels long, each term only when present; across
// the flow it is the parent. A weight fraction over a zero sum of weights is 0, so the weighted
// items of a layout whose weights are all 0 keep their fixed sizes.

#include <memory>

#include "adaptive/layout/details/PropertyBlock.h"

namespace kestrel {

class FlexFlow;
class RXVariable;

class FlexLayoutBlock : public PropertyBlock {
public:
    FlexLayoutBlock(std::shared_ptr<FlexFlow> flow, RXValuePtr weight, RXValuePtr size,
                    const std::shared_ptr<FlexLayoutBlock>& previous);
    ~FlexLayoutBlock() override;

    const RXValuePtr& weight() const { return weight_; }
    const RXValuePtr& size() const { return size_; }
    // Weight ÷ weights sum, built once; none without a weight.
    const RXValuePtr& getWeightFraction();

    std::string className() const override { return "FlexLayoutBlock"; }

protected:
    RXValuePtr buildProperty(Property property) override;

private:
    const RXValuePtr& start();

    std::shared_ptr<FlexFlow> flow_;
    RXValuePtr weight_, size_;
    std::shared_ptr<RXVariable> previous_;
    RXValuePtr weightFraction_, start_;
};

}  // namespace kestrel
