#pragma once
// A body that can be made to jump to its end with skip, once delay seconds of it have run; a
// request made earlier is ignored, not remembered.

#include "fx/combinators/FX.h"

namespace kestrel {

class FXSkip final : public FX {
public:
    // Counts the body.
    static FXSkip* Make(FX* fx, double delay) { return new FXSkip(fx, delay); }

    void skip();

    FX* advance(FXRunContext& ctx, double dt) override;
    void finish(FXRunContext& ctx) override;
    void interrupt(FXRunContext& ctx) override;
    // A copy of the body with the remaining delay, not skipped.
    FX* clone() override;
    void start(FXRunContext& ctx) override;

    double delay() const { return delay_; }

protected:
    void dispose() override { release(fx_); }

private:
    FXSkip(FX* fx, double delay) : fx_(hold(fx)), delay_(delay) {}

    FX* fx_;
    double delay_;  // seconds that must still pass before a skip is accepted
    bool skipped_ = false;
};

}  // namespace kestrel
