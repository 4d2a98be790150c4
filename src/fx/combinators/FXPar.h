#pragma once
// Runs two branches side by side, each advanced by the same dt; once one has ended, the other
// continues in the parallel's place.

#include "fx/combinators/FXBinary.h"

namespace kestrel {

class FXPar final : public FXBinary {
public:
    // Counts both branches.
    static FXPar* Make(FX* lhs, FX* rhs) { return new FXPar(lhs, rhs); }

    // timeLeft is set to dt before each branch advances, so that a branch whose front ends at
    // once hands on the step's dt, not what the other branch left there. When both end in the
    // same step, the leftover is the second branch's.
    FX* advance(FXRunContext& ctx, double dt) override;
    FX* clone() override { return clonePair(lhs_, rhs_, Make); }

private:
    FXPar(FX* lhs, FX* rhs) : FXBinary(lhs, rhs) {}

    // Advances one branch from the step's full dt; its leftover comes back.
    static double advanceBranch(FX*& branch, FXRunContext& ctx, double dt);
};

}  // namespace kestrel
