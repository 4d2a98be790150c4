#pragma once
// The shared node that ends at once, leaving timeLeft as it is. Every tree may hold it; its
// count rises and falls but never reaches zero through trees. It copies as itself.

#include "fx/combinators/FX.h"

namespace kestrel {

class FXZero final : public FX {
public:
    static FXZero Instance;

    FX* clone() override { return this; }

protected:
    // Reached only by releasing it more often than it was counted: it stays usable.
    void dispose() override { revive(); }
    void reclaim() override {}

private:
    // The instance counts itself, so trees that hold and drop it never dispose it and the
    // generation that Lua handles check stays the same.
    FXZero() { incRef(); }
};

}  // namespace kestrel
