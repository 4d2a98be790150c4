#pragma once
// The part that a sequence and a parallel share: two counted children, started, finished and
// interrupted in order, and released once the node is finished, interrupted or disposed.

#include "fx/combinators/FX.h"

namespace kestrel {

class FXBinary : public FX {
public:
    void finish(FXRunContext& ctx) override;
    void interrupt(FXRunContext& ctx) override;
    void start(FXRunContext& ctx) override;

protected:
    // Counts both children.
    FXBinary(FX* lhs, FX* rhs) : lhs_(hold(lhs)), rhs_(hold(rhs)) {}
    // Counts both children of a node taken again from its pool (whose dispose emptied both).
    void holdChildren(FX* lhs, FX* rhs) {
        lhs_ = hold(lhs);
        rhs_ = hold(rhs);
    }
    void dispose() override;

    FX* lhs_;
    FX* rhs_;

private:
    // Finishes or interrupts lhs, then rhs, and releases both.
    void endBoth(FXRunContext& ctx, bool interrupted);
};

}  // namespace kestrel
