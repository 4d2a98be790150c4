// A step costs the same per particle however many there are: four times the particles must take
// well under sixteen times as long per update, from 1,000 to 4,000 and from 4,000 to 16,000 live
// particles. The instruction counts of benchmarks/display/measure.sh hold each step within 4.4.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "display/particles/ParticleSystemInstance.h"
#include "display/support/BusyParticles.h"
#include "display/support/ColdCaches.h"
#include "support/CpuClock.h"
#include "support/SequenceRandom.h"

namespace kestrel {
namespace {

using testing::SequenceRandom;
using testsupport::BusyParticles;
using testsupport::EvictCaches;

// Seconds per update of a started system of the given size, the median of many rounds (which
// differ in how many particles are reborn), each update from cold caches: the sizes take turns,
// so that a busy machine slows every size alike.
struct Timings {
    double small = 1e9;
    double medium = 1e9;
    double large = 1e9;
};

double coldStep(ParticleSystemInstance& system) {
    EvictCaches();
    const double start = testing_support::ThreadCpuSeconds();
    system.update(0.016);
    return testing_support::ThreadCpuSeconds() - start;
}

Timings measure() {
    auto d1 = BusyParticles(1000);
    auto d4 = BusyParticles(4000);
    auto d16 = BusyParticles(16000);
    ParticleSystemInstance* s1 = d1->createInstance();
    ParticleSystemInstance* s4 = d4->createInstance();
    ParticleSystemInstance* s16 = d16->createInstance();
    // Half a second: every particle has been born.
    for (ParticleSystemInstance* s : {s1, s4, s16}) {
        s->update(0);
        for (int step = 0; step < 32; ++step)
            s->update(0.016);
        EXPECT_EQ(s->liveParticleCount(),
                  s->particles().size() / ParticleSystemInstance::PARTICLE_DATA_SIZE);
    }
    std::vector<double> small, medium, large;
    for (int round = 0; round < 31; ++round) {
        small.push_back(coldStep(*s1));
        medium.push_back(coldStep(*s4));
        large.push_back(coldStep(*s16));
    }
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    Timings best{median(small), median(medium), median(large)};
    for (ParticleSystemInstance* s : {s1, s4, s16})
        s->dispose();
    return best;
}

// Timings of a suite that runs in parallel (and of sanitizer builds) are noisy, and the memory
// traffic of the processes beside it slows the larger systems more (up to 6 times a step was
// measured with six cache-clearing copies of the test at once), so each fourfold step is held
// under eight times, which a cost growing with the square can never pass, and the times are
// recorded; the sizes pass when any of three measurements stays within the bound.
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
