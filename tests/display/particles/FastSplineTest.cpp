/*
 * Checks FastSpline against golden tables, hand-worked numbers and a second evaluation written out
 * below. A spline holds a lower and an upper curve over shared nodes; Compute builds it from flat
 * point data and draws its seed, while the constructor takes finished values. The batch queries
 * read inputs from an interleaved buffer, write results into the same buffer, and mix both curves
 * by a weight taken from each particle's key times the seed.
 */
#include "display/particles/spline/FastSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "display/particles/ParticleGolden.h"
#include "error/Error.h"
#include "support/SequenceRandom.h"

namespace kestrel {
namespace {

using particle_golden::Sample;
using testing::SequenceRandom;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

template <size_t P, size_t V, size_t S>
void checkGolden(const std::array<double, P>& points, bool similarity, int32_t seed,
                 const std::array<double, V>& values, const std::array<Sample, S>& samples) {
    // Must exist before Compute runs, because the seed is drawn from it.
    SequenceRandom random(SequenceRandom::Golden(4096));
    const FastSpline spline = FastSpline::Compute(std::span<const double>(points), similarity);
    EXPECT_EQ(spline.uniqueSeed(), seed);
    EXPECT_EQ(spline.similarity(), similarity);
    EXPECT_EQ(spline.values(), std::vector<double>(values.begin(), values.end()));
    // Every sample in one batch: input, value (prefilled -7), gradient, spare.
    std::vector<double> data;
    std::vector<int32_t> keys;
    for (const Sample& s : samples) {
        data.insert(data.end(), {s.input, -7.0, 0.0, 0.0});
        keys.push_back(s.random);
    }
    // After the keys come input slot, result slot, stride and sample count, so the value of sample
    // k lands in data[4 * k + 1].
    spline.batchQuery(data, keys, 0, 1, 4, samples.size());
    spline.batchGradientQuery(data, keys, 0, 2, 4, samples.size());
    for (size_t k = 0; k < samples.size(); ++k) {
        SCOPED_TRACE("input " + std::to_string(samples[k].input));
        EXPECT_EQ(data[4 * k + 1], samples[k].value);
        EXPECT_EQ(data[4 * k + 2], samples[k].gradient);
    }
}

// Inner nodes take the slopes towards their neighbours, end nodes 0; the min and max curves
// blend by the low 16 bits of the particle's key times the seed, node by node.
TEST(FastSpline, ComputeAndQueriesMatchTheGoldenBlend) {
    using namespace particle_golden;
    checkGolden(kBlendPoints, kBlendSimilarity, kBlendSeed, kBlendValues, kBlendSamples);
}

TEST(FastSpline, ComputeAndQueriesMatchTheGoldenSimilarBlend) {
    using namespace particle_golden;
    checkGolden(kSimilarPoints, kSimilarSimilarity, kSimilarSeed, kSimilarValues, kSimilarSamples);
}

TEST(FastSpline, TwoNodesWithoutGradientsEaseWithZeroSlopeAtBothEnds) {
    SequenceRandom random({0.5});
    // Seven numbers per node: the position, then a value and two slopes for the min curve and the
    // same for the max curve. NaN leaves a slope for Compute to choose.
    const std::vector<double> points{0, 2, kNaN, kNaN, 10, kNaN, kNaN,
                                     1, 4, kNaN, kNaN, 20, kNaN, kNaN};
    const FastSpline spline = FastSpline::Compute(points, true);
    EXPECT_EQ(spline.uniqueSeed(), 50000);
    // Key 0 gives weight 0: the max curve alone.
    std::vector<double> data{0, 0, 0, 0.5, 0, 0, 1, 0, 0};
    const std::vector<int32_t> keys{0, 0, 0};
    spline.batchQuery(data, keys, 0, 1, 3, 3);
    spline.batchGradientQuery(data, keys, 0, 2, 3, 3);
    EXPECT_EQ(data[1], 10);
    // Halfway, the eased step from 10 to 20 is 10 + 10 * (3 * 0.25 - 2 * 0.125) = 15, and its
    // slope is 10 * (6 * 0.5 - 6 * 0.25) = 15.
    EXPECT_EQ(data[4], 15);
    EXPECT_EQ(data[7], 20);
    EXPECT_EQ(data[2], 0);
    EXPECT_EQ(data[5], 15);
    EXPECT_EQ(data[8], 0);
}

TEST(FastSpline, RefusesTooFewNodesAndAWrongValueCount) {
    EXPECT_THROW(FastSpline(1, 0, true, {0}), RangeError);
    // Two nodes take 2 positions and 8 coefficients for their one segment, so exactly 10 values
    // fit and 11 are refused.
    EXPECT_THROW(FastSpline(2, 0, true, std::vector<double>(11)), RangeError);
    SequenceRandom random({0.5});
    // 13 numbers, one short of the 14 that two nodes need.
    const std::vector<double> oneNode{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_THROW(FastSpline::Compute(oneNode, true), RangeError);
}

TEST(FastSpline, QueriesRefuseBuffersShorterThanTheirSamples) {
    const FastSpline spline;
    std::vector<double> data(27);
    const std::vector<int32_t> keys(2);
    // Whole strides are required: two samples at stride 14 need 28 numbers, although the last slot
    // used is 14 + 7 = 21.
    EXPECT_THROW(spline.batchQuery(data, keys, 5, 7, 14, 2), RangeError);
    data.resize(28);
    EXPECT_NO_THROW(spline.batchQuery(data, keys, 5, 7, 14, 2));
    EXPECT_THROW(spline.batchGradientQuery(data, keys, 5, 7, 14, 3), RangeError);
}

// The full evaluation written out once more: binary search, both cubics, the blend. Constant
// curves take a shortcut in the query, which must give the very same bits.
double fullEvaluation(const FastSpline& spline, double t, int32_t q) {
    const std::vector<double>& v = spline.values();
    const auto n = static_cast<size_t>(spline.n());
    size_t lo = 0;
    size_t hi = n - 1;
    // Narrows down to the segment with v[lo] <= t < v[hi]. An input equal to the last node stays
    // in the last segment, and so does NaN, since it compares false.
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        (v[mid] > t ? hi : lo) = mid;
    }
    const double u = t - v[lo];
    // Behind the n positions each segment has eight coefficients, constant term first: four for
    // the lower curve, then four for the upper.
    const double* c = v.data() + n + 8 * lo;
    const double lower = c[0] + u * (c[1] + u * (c[2] + u * c[3]));
    const double upper = c[4] + u * (c[5] + u * (c[6] + u * c[7]));
    // Unsigned arithmetic wraps on overflow, so negative and very large keys are well defined.
    const uint32_t base = static_cast<uint32_t>(q) * static_cast<uint32_t>(spline.uniqueSeed());
    auto low16 = [](uint32_t z) { return static_cast<double>(z & 0xFFFFu) / 65536.0; };
    double w = low16(base);
    // Each end node has its own weight, and f fades from a at lo to b at lo + 1. With similarity,
    // one weight serves the whole curve.
    if (!spline.similarity()) {
        const double a = low16(base + FastSpline::kNodeKey * static_cast<uint32_t>(lo));
        const double b = low16(base + FastSpline::kNodeKey * static_cast<uint32_t>(lo + 1));
        const double f = u / (v[lo + 1] - v[lo]);
        w = b * f + a * (1 - f);
    }
    return lower * w + upper * (1 - w);
}

// Comparing bits tells -0.0 from 0.0 and lets a NaN match itself, neither of which == does.
uint64_t bitsOf(double x) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

TEST(FastSpline, ConstantCurvesGiveTheBitsOfTheFullEvaluation) {
    // The cubic adds u * 0 to the constant, and -0.0 + 0.0 is +0.0, so a shortcut that simply
    // returned the constant would get the sign bit wrong.
    const double negativeZero = -0.0;
    struct Case {
        const char* name;
        int32_t n;
        bool similarity;
        std::vector<double> values;
    };
    const std::vector<Case> cases{
        {"colour constants", 2, true, {0, 1, 0.85, 0, 0, 0, 0.3, 0, 0, 0}},
        {"size constant", 2, true, {0, 1, 6, 0, 0, 0, 6, 0, 0, 0}},
        {"signed zero gradients", 2, true, {0, 1, 0.1, -0.0, 0, -0.0, 1e300, 0, -0.0, 0}},
        {"positive zero", 2, true, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"negative zero", 2, true, {0, 1, negativeZero, 0, 0, 0, negativeZero, 0, 0, 0}},
        {"blend per node", 2, false, {0, 1, 0.7, 0, 0, 0, -2.5, 0, 0, 0}},
        {"three flat segments",
         3,
         true,
         {0, 0.25, 1, 3, 0, 0, 0, -1, 0, 0, 0, 5, 0, 0, 0, 7, 0, 0, 0}},
        {"fading alpha", 2, true, {0, 1, 1, -1, 0, 0, 1, -1, 0, 0}},
        {"cubic", 2, false, {0, 1, 0, 80, -3, 1.5, 0, -80, 2, -0.5}},
        {"shifted nodes", 2, true, {-0.5, 0.75, 0.25, 0, 0, 0, 0.5, 0, 0, 0}},
        {"three cubic segments",
         3,
         false,
         {0, 0.4, 1, 1, 2, -1, 0.5, 0, -2, 1, 0.25, 3, 0, -4, 2, -1, 1, 0.5, -0.125}},
    };
    // Covers both end nodes, inputs just below and well outside them, and NaN.
    const std::vector<double> ages{-0.5, -1e-300, 0,   1e-300, 0.1, 0.25, 1.0 / 3,
                                   0.5,  0.75,    0.9, 1,      1.5, kNaN};
    const std::vector<int32_t> keys{0, 1, 12345, -7, 65535, 2147483647, -2147483647 - 1, 99991};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FastSpline spline(c.n, 4177, c.similarity, c.values);
        std::vector<double> data;
        std::vector<int32_t> random;
        for (double t : ages)
            for (int32_t q : keys) {
                data.insert(data.end(), {t, -7.0});
                random.push_back(q);
            }
        spline.batchQuery(data, random, 0, 1, 2, random.size());
        for (size_t k = 0; k < random.size(); ++k) {
            const double t = data[2 * k];
            // The negated form counts NaN as inside, so its expected result comes from the full
            // evaluation. Outside the nodes the query must leave the -7 in place.
            const bool inside = !(t < c.values.front() || t > c.values[c.n - 1]);
            const double expected = inside ? fullEvaluation(spline, t, random[k]) : -7.0;
            EXPECT_EQ(bitsOf(data[2 * k + 1]), bitsOf(expected))
                << "age " << t << ", key " << random[k];
        }
    }
}

}  // namespace
}  // namespace kestrel
