#pragma once
// The shared node that ends at once, leaving timeLeft as it is. Every tree may hold it; its
// count rises and falls, and reaching zero releases nothing. It copies as itself.

#include "fx/combinators/FX.h"

namespace kestrel {

class FXZero final : public FX {
public:
    static FXZero Instance;

    FX* clone() override { return this; }

protected:
    // Stays usable after its count went back to zero.
    void dispose() override { revive(); }
    void reclaim() override {}

private:
    FXZero() = default;
};

}  // namespace kestrel
