#pragma once
// The shared node that never ends and uses up every step; finish and interrupt do nothing.
// Shared like FXZero, and it copies as itself.

#include "fx/combinators/FX.h"

namespace kestrel {

class FXOne final : public FX {
public:
    static FXOne Instance;

    FX* advance(FXRunContext&, double) override { return this; }
    FX* clone() override { return this; }

protected:
    // Stays usable after its count went back to zero.
    void dispose() override { revive(); }
    void reclaim() override {}

private:
    FXOne() = default;
};

}  // namespace kestrel
