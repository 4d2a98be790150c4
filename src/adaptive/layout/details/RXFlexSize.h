#pragma once
// The main-axis size of a flex item: size × scale (or the size alone without a scale) plus
// free × weight fraction, each term only when its input is present.

#include "adaptive/rx/RX.h"

namespace kestrel {

class RXFlexSize : public RXComputableBase {
public:
    RXFlexSize(RXValuePtr free, RXValuePtr size, RXValuePtr weightFraction,
               RXValuePtr scale = nullptr)
        : free_(std::move(free)),
          size_(std::move(size)),
          weightFraction_(std::move(weightFraction)),
          scale_(std::move(scale)) {}
    Value computeValue() override;
    std::string className() const override { return "RXFlexSize"; }

private:
    RXValuePtr free_, size_, weightFraction_, scale_;
};

}  // namespace kestrel
