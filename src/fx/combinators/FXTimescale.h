#pragma once
// Runs for fullTime seconds and drives its interpolators, in order, with the normalised time
// t = time / fullTime. On its end (also through finish) it applies t = 1 and releases them, so
// the properties keep the end values; interrupt releases them as they stand. Without
// interpolators it is a plain timer.

#include <vector>

#include "fx/combinators/FX.h"

namespace kestrel {

class Interp;

class FXTimescale final : public FX {
public:
    static FXTimescale* Make(double time) { return new FXTimescale(time); }

    // Appends the interpolator and counts it; on a started timescale it is started too.
    FXTimescale* addInterp(Interp* interp);

    FX* advance(FXRunContext& ctx, double dt) override;
    void finish(FXRunContext& ctx) override;
    void interrupt(FXRunContext&) override { dispose(); }
    // The same duration and elapsed time, with a copy of each interpolator.
    FX* clone() override;
    // Starts each interpolator, in order; nothing is applied yet.
    void start(FXRunContext& ctx) override;

    double fullTime() const { return fullTime_; }
    double time() const { return time_; }

protected:
    void dispose() override;

private:
    explicit FXTimescale(double fullTime) : fullTime_(fullTime) {}

    double fullTime_;
    double time_ = 0;
    bool started_ = false;
    std::vector<Interp*> interps_;  // counted
};

}  // namespace kestrel
