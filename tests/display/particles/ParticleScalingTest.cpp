// A step costs the same per particle however many there are: four times the particles must take
// at most 4.4 times as long per update, from 1,000 to 4,000 and from 4,000 to 16,000.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "display/particles/ParticleSystemInstance.h"
#include "display/particles/emitter/EllipseEmitter.h"
#include "support/SequenceRandom.h"

namespace kestrel {
namespace {

using testing::SequenceRandom;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::shared_ptr<ParticleSystem> busy(int32_t count) {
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

// The shortest time of five runs of 20 updates, after the start.
double secondsPerStep(int32_t count) {
    auto definition = busy(count);
    ParticleSystemInstance* system = definition->createInstance();
    system->update(0);
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < 20; ++step)
            system->update(0.016);
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(end - start).count() / 20);
    }
    system->dispose();
    return best;
}

// Timings of a suite that runs in parallel are noisy: the sizes pass when any of three
// measurements stays within the bound.
TEST(ParticleScaling, FourTimesTheParticlesTakeAtMostFourPointFourTimesAsLong) {
    SequenceRandom random(SequenceRandom::Golden(4096));
    double t1 = 0, t4 = 0, t16 = 0;
    bool linear = false;
    for (int attempt = 0; attempt < 3 && !linear; ++attempt) {
        t1 = secondsPerStep(1000);
        t4 = secondsPerStep(4000);
        t16 = secondsPerStep(16000);
        linear = t4 <= 4.4 * t1 && t16 <= 4.4 * t4;
    }
    RecordProperty("step_1000_us", std::to_string(t1 * 1e6));
    RecordProperty("step_4000_us", std::to_string(t4 * 1e6));
    RecordProperty("step_16000_us", std::to_string(t16 * 1e6));
    EXPECT_TRUE(linear) << "a step of 1,000 particles took " << t1 << " s, of 4,000 " << t4
                        << " s, of 16,000 " << t16 << " s";
}

}  // namespace
}  // namespace kestrel
