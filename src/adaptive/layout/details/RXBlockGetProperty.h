#pragma once
// One property of whatever block a reactive value holds: reading it depends on the value and
// on the block's property, so a new block or a change of the property recomputes it.

#include "adaptive/rx/RX.h"

namespace kestrel {

class RXBlockGetProperty : public RXComputableBase {
public:
    // Raises "invalid property index" for a code outside 0 to 9.
    RXBlockGetProperty(RXValuePtr block, int32_t property);
    // Raises "proxy block value is not a layout block" when the value holds no block.
    Value computeValue() override;
    std::string className() const override { return "RXBlockGetProperty"; }

private:
    RXValuePtr block_;
    int32_t property_;
};

}  // namespace kestrel
