#pragma once
// A band spline over a particle's age: a min and a max cubic curve on every segment between
// n nodes, and a per-particle blend between them drawn from the particle's random integer and
// the spline's own seed. `values` holds the n node positions, then per segment the four
// coefficients of the min curve and the four of the max curve, each curve being
// c0 + c1*u + c2*u^2 + c3*u^3 in the unscaled offset u = t - x(s).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "utils/ByteArray.h"

namespace kestrel {

class ParticleRecordReader;

class FastSpline {
public:
    // Two nodes at 0 and 1 with both curves 0: a spline that every query can run on.
    FastSpline();
    // Refuses n below 2 and a value list other than 9n - 8 long.
    FastSpline(int32_t n, int32_t uniqueSeed, bool similarity, std::vector<double> values);

    // The stored spline record; `field` names the spline in errors.
    static FastSpline Read(ParticleRecordReader& in, std::string_view field);
    void write(ByteArray& out) const;

    // From control points, seven numbers a node: x, then value, left and right gradient of
    // the min curve, then of the max curve. A missing gradient is not a number. The seed is
    // drawn from the platform's uniform generator.
    static FastSpline Compute(std::span<const double> data, bool similarity);

    // For sample k below count: input at k*stride + offset, random integer random[k], output
    // at k*stride + outputOffset; inputs outside the nodes leave their output unchanged.
    void batchQuery(std::vector<double>& source, const std::vector<int32_t>& random, size_t offset,
                    size_t outputOffset, size_t stride, size_t count) const;
    // The same arguments; writes the derivative by the input, for every sample.
    void batchGradientQuery(std::vector<double>& source, const std::vector<int32_t>& random,
                            size_t offset, size_t outputOffset, size_t stride, size_t count) const;

    int32_t n() const { return n_; }
    int32_t uniqueSeed() const { return uniqueSeed_; }
    bool similarity() const { return similarity_; }
    const std::vector<double>& values() const { return values_; }

    // The blend multiplier of the node index in the random part of the weight.
    static constexpr uint32_t kNodeKey = 2038074743u;

private:
    [[gnu::always_inline]] inline size_t segmentOf(double t) const;
    // The weight of the min curve for random integer q on segment s at offset u.
    [[gnu::always_inline]] inline double weight(int32_t q, size_t s, double u) const;
    // One sample inside the nodes: age t, random integer q.
    [[gnu::always_inline]] inline double sample(double t, int32_t q) const;
    static void checkSamples(const std::vector<double>& source, const std::vector<int32_t>& random,
                             size_t offset, size_t outputOffset, size_t stride, size_t count);

    int32_t n_ = 2;
    int32_t uniqueSeed_ = 0;
    bool similarity_ = true;
    std::vector<double> values_;
    // Every curve is a constant on finite nodes: a query reads it without evaluating.
    bool flat_ = false;
};

}  // namespace kestrel
