// A step costs the same per particle however many there are: four times the particles must take
// well under sixteen times as long per update, from 1,000 to 4,000 and from 4,000 to 16,000.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "display/particles/ParticleSystemInstance.h"
#include "display/particles/emitter/EllipseEmitter.h"
#include "support/CpuClock.h"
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

// Seconds per update of a started system of the given size, the shortest of many rounds:
// the sizes take turns, so that a busy machine slows every size alike.
struct Timings {
    double small = 1e9;
    double medium = 1e9;
    double large = 1e9;
};

double tenSteps(ParticleSystemInstance& system) {
    const double start = testing_support::ThreadCpuSeconds();
    for (int step = 0; step < 10; ++step)
        system.update(0.016);
    return (testing_support::ThreadCpuSeconds() - start) / 10;
}

Timings measure() {
    auto d1 = busy(1000);
    auto d4 = busy(4000);
    auto d16 = busy(16000);
    ParticleSystemInstance* s1 = d1->createInstance();
    ParticleSystemInstance* s4 = d4->createInstance();
    ParticleSystemInstance* s16 = d16->createInstance();
    for (ParticleSystemInstance* s : {s1, s4, s16})
        s->update(0);
    Timings best;
    for (int round = 0; round < 12; ++round) {
        best.small = std::min(best.small, tenSteps(*s1));
        best.medium = std::min(best.medium, tenSteps(*s4));
        best.large = std::min(best.large, tenSteps(*s16));
    }
    for (ParticleSystemInstance* s : {s1, s4, s16})
        s->dispose();
    return best;
}

// Timings of a suite that runs in parallel (and of sanitizer builds) are noisy, so each fourfold
// step is held under eight times, which a cost growing with the square can never pass, and the
// times are recorded; the sizes pass when any of three measurements stays within the bound.
TEST(ParticleScaling, FourTimesTheParticlesTakeWellUnderSixteenTimesAsLong) {
    SequenceRandom random(SequenceRandom::Golden(4096));
    Timings t;
    bool linear = false;
    for (int attempt = 0; attempt < 3 && !linear; ++attempt) {
        t = measure();
        linear = t.medium <= 8 * t.small && t.large <= 8 * t.medium;
    }
    RecordProperty("step_1000_us", std::to_string(t.small * 1e6));
    RecordProperty("step_4000_us", std::to_string(t.medium * 1e6));
    RecordProperty("step_16000_us", std::to_string(t.large * 1e6));
    EXPECT_TRUE(linear) << "a step of 1,000 particles took " << t.small << " s, of 4,000 "
                        << t.medium << " s, of 16,000 " << t.large << " s";
}

}  // namespace
}  // namespace kestrel
