#pragma once
// A particle system whose every particle is reborn as soon as it ends, for the speed figures:
// after half a second of updates all of its particles are live, each moving, turning and
// changing colour on a spline.

#include <limits>
#include <memory>
#include <vector>

#include "display/particles/ParticleSystem.h"
#include "display/particles/emitter/EllipseEmitter.h"

namespace kestrel::testsupport {

inline std::shared_ptr<ParticleSystem> BusyParticles(int32_t count) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    auto d = std::make_shared<ParticleSystem>();
    d->maxParticles = count;
    d->lifeTime = 0.4;
    d->lifeTimeVariation = 0.1;
    d->creationPeriod = 0.2;
    d->velocityBased = true;
    d->orientParticles = true;
    d->emitter = std::make_unique<EllipseEmitter>(0, 1, 0.3, false, 20, 10, 2);
    const std::vector<double> points{0,   0, kNaN, kNaN, 1, kNaN, kNaN, 0.5, 2,    kNaN, kNaN,
                                     0.5, 1, kNaN, 1,    1, kNaN, kNaN, 3,   kNaN, kNaN};
    for (FastSpline& s : d->splines)
        s = FastSpline::Compute(points, false);
    return d;
}

}  // namespace kestrel::testsupport
