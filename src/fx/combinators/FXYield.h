#pragma once
// Uses up the rest of the step it is first advanced in and ends on the next one, so that what
// follows it starts on the next step with that step's whole time.

#include "fx/combinators/FX.h"

namespace kestrel {

class FXYield final : public FX {
public:
    static FXYield* Make() { return new FXYield(); }

    FX* advance(FXRunContext& ctx, double dt) override;
    // A node that has not yielded yet.
    FX* clone() override { return Make(); }

private:
    FXYield() = default;

    bool yielded_ = false;
};

}  // namespace kestrel
