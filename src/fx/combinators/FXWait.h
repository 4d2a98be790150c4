#pragma once
// Waits a number of seconds; a step longer than what is left ends it and passes the rest on.

#include "fx/combinators/FX.h"

namespace kestrel {

class FXWait final : public FX {
public:
    static FXWait* Make(double time) { return new FXWait(time); }

    FX* advance(FXRunContext& ctx, double dt) override;
    // A wait for the remaining time.
    FX* clone() override { return Make(time_); }

    double time() const { return time_; }

private:
    explicit FXWait(double time) : time_(time) {}

    double time_;  // seconds still to wait
};

}  // namespace kestrel
