#pragma once
// Divides one parent block along one direction among blocks by weight: with weights w1 … wn
// the k-th block spans (w1 + … + wk−1) ÷ T to (w1 + … + wk) ÷ T of the parent, T being the sum
// of every weight added so far, so blocks made earlier follow each later weight.

#include <memory>

#include "adaptive/layout/ILayoutBlock.h"

namespace kestrel {

class BlockFlowDirection;
class DivisionBlock;
class RXSum;

class BlockDivider {
public:
    // Raises "a derived block needs a parent block" without one.
    BlockDivider(LayoutBlockPtr parent, const BlockFlowDirection& direction);

    std::shared_ptr<DivisionBlock> addBlock(RXValuePtr weight);
    const std::shared_ptr<RXSum>& weights() const { return weights_; }

private:
    LayoutBlockPtr parent_;
    const BlockFlowDirection& direction_;
    std::shared_ptr<RXSum> weights_;
    RXValuePtr priorWeights_, priorFraction_;
};

}  // namespace kestrel
