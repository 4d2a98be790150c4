#include "display/particles/spline/FastSpline.h"

#include <gtest/gtest.h>

#include <cmath>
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
    EXPECT_EQ(data[4], 15);
    EXPECT_EQ(data[7], 20);
    EXPECT_EQ(data[2], 0);
    EXPECT_EQ(data[5], 15);
    EXPECT_EQ(data[8], 0);
}

TEST(FastSpline, RefusesTooFewNodesAndAWrongValueCount) {
    EXPECT_THROW(FastSpline(1, 0, true, {0}), RangeError);
    EXPECT_THROW(FastSpline(2, 0, true, std::vector<double>(11)), RangeError);
    SequenceRandom random({0.5});
    const std::vector<double> oneNode{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_THROW(FastSpline::Compute(oneNode, true), RangeError);
}

TEST(FastSpline, QueriesRefuseBuffersShorterThanTheirSamples) {
    const FastSpline spline;
    std::vector<double> data(27);
    const std::vector<int32_t> keys(2);
    EXPECT_THROW(spline.batchQuery(data, keys, 5, 7, 14, 2), RangeError);
    data.resize(28);
    EXPECT_NO_THROW(spline.batchQuery(data, keys, 5, 7, 14, 2));
    EXPECT_THROW(spline.batchGradientQuery(data, keys, 5, 7, 14, 3), RangeError);
}

}  // namespace
}  // namespace kestrel
