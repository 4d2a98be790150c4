#pragma once
// A block read through a reactive value that holds a block: every property reads the same
// property of whatever block the value holds at that moment.

#include "adaptive/layout/details/LazyBlock.h"

namespace kestrel {

class ProxyBlock : public LazyBlock {
public:
    explicit ProxyBlock(RXValuePtr block) : block_(std::move(block)) {}

    std::string className() const override { return "ProxyBlock"; }

protected:
    RXValuePtr makeProperty(Property property) override;

private:
    RXValuePtr block_;
};

}  // namespace kestrel
