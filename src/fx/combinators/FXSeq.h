#pragma once
// Runs lhs, then rhs; once lhs has ended, rhs continues in the sequence's place, starting
// within the same step with the time lhs did not use.

#include "fx/combinators/FXBinary.h"

namespace kestrel {

class FXSeq final : public FXBinary {
public:
    // Counts both halves.
    static FXSeq* Make(FX* lhs, FX* rhs) { return new FXSeq(lhs, rhs); }

    FX* advance(FXRunContext& ctx, double dt) override;
    FX* clone() override { return clonePair(lhs_, rhs_, Make); }

private:
    FXSeq(FX* lhs, FX* rhs) : FXBinary(lhs, rhs) {}
};

}  // namespace kestrel
