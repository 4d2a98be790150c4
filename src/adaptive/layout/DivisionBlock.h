#pragma once
// The part of a parent block between two fractions of its length along a flow direction; its
// size along the direction is a fraction of the parent's.

#include "adaptive/layout/details/PropertyBlock.h"

namespace kestrel {

class BlockFlowDirection;

class DivisionBlock : public PropertyBlock {
public:
    DivisionBlock(LayoutBlockPtr parent, const BlockFlowDirection& direction, RXValuePtr fraction,
                  RXValuePtr startFraction, RXValuePtr endFraction);

    std::string className() const override { return "DivisionBlock"; }

protected:
    RXValuePtr buildProperty(Property property) override;

private:
    // The parent's low (reversed: high) edge moved by that fraction of its extent along the
    // flow.
    RXValuePtr edgeAt(const RXValuePtr& fraction);

    const BlockFlowDirection& direction_;
    RXValuePtr fraction_, startFraction_, endFraction_;
};

}  // namespace kestrel
