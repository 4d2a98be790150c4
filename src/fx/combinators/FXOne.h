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
    // Reached only by releasing it more often than it was counted: it stays usable.
    void dispose() override { revive(); }
    void reclaim() override {}

private:
    // The instance counts itself, so trees that hold and drop it never dispose it and the
    // generation that Lua handles check stays the same.
    FXOne() { incRef(); }
};

}  // namespace kestrel
