#pragma once
// The weight of a blast push over the normalised time t of one wave: it rises as
// (t / s) * (2 - t / s) to 1 at t = s, then falls back to 0 at t = 1 as 1 - 3u^2 + 2u^3 with
// u = (t - s) / (1 - s). The sharpness s lies strictly between 0 and 1.

#include "fx/easing/Easing.h"

namespace match3 {

class BlastSpline : public kestrel::Easing {
public:
    explicit BlastSpline(double sharpness);

    double getSample(const kestrel::ISampler* sampler, double t) const override;

    const double sharpness;

private:
    const double a_, b_, w_;
};

}  // namespace match3
