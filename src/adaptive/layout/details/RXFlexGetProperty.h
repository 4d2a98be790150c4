#pragma once
// One edge of the block a reactive value holds, or a default while it holds none. A read
// depends on the value and on the edge read, so a change of either recomputes it.

#include "adaptive/rx/RX.h"

namespace kestrel {

class BlockSide;

class RXFlexGetProperty : public RXComputableBase {
public:
    RXFlexGetProperty(const BlockSide& query, RXValuePtr target, RXValuePtr fallback)
        : query_(query), target_(std::move(target)), fallback_(std::move(fallback)) {}
    Value computeValue() override;
    std::string className() const override { return "RXFlexGetProperty"; }

private:
    const BlockSide& query_;
    RXValuePtr target_, fallback_;
};

}  // namespace kestrel
