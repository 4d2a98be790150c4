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

    // One sample of batchQuery: false for an input outside the nodes (the output stays),
    // else the output in out.
    [[gnu::always_inline]] inline bool query(double t, int32_t q, double& out) const;
    // One sample of batchGradientQuery.
    double gradientAt(double t, int32_t q) const;
    // One segment of constant curves blended with one weight a particle: inside the nodes a
    // finite input gives constantFor(q) whatever its value, so a particle's output is fixed
    // for its life.
    bool constantPerKey() const { return flat_ && similarity_ && n_ == 2; }
    // The value of a constantPerKey spline for random integer q.
    double constantFor(int32_t q) const {
        const double w = low16(static_cast<uint32_t>(q) * static_cast<uint32_t>(uniqueSeed_));
        return values_[2] * w + values_[6] * (1 - w);
    }
    double firstNode() const { return values_[0]; }
    double lastNode() const { return values_[static_cast<size_t>(n_) - 1]; }

    int32_t n() const { return n_; }
    int32_t uniqueSeed() const { return uniqueSeed_; }
    bool similarity() const { return similarity_; }
    const std::vector<double>& values() const { return values_; }

    // The blend multiplier of the node index in the random part of the weight.
    static constexpr uint32_t kNodeKey = 2038074743u;

private:
    static constexpr size_t kCoefficients = 8;
    static double low16(uint32_t z) { return static_cast<double>(z & 0xFFFFu) / 65536.0; }
    static double horner(const double* c, double u) {
        return c[0] + u * (c[1] + u * (c[2] + u * c[3]));
    }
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

inline size_t FastSpline::segmentOf(double t) const {
    size_t lo = 0;
    size_t hi = static_cast<size_t>(n_) - 1;
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        if (values_[mid] > t)
            hi = mid;
        else
            lo = mid;
    }
    return lo;
}

inline double FastSpline::weight(int32_t q, size_t s, double u) const {
    const uint32_t base = static_cast<uint32_t>(q) * static_cast<uint32_t>(uniqueSeed_);
    if (similarity_)
        return low16(base);
    const double a = low16(base + kNodeKey * static_cast<uint32_t>(s));
    const double b = low16(base + kNodeKey * static_cast<uint32_t>(s + 1));
    const double f = u / (values_[s + 1] - values_[s]);
    return b * f + a * (1 - f);
}

inline double FastSpline::sample(double t, int32_t q) const {
    const size_t nodes = static_cast<size_t>(n_);
    const size_t s = segmentOf(t);
    const double u = t - values_[s];
    const double* c = values_.data() + nodes + kCoefficients * s;
    // Inside finite nodes u is finite and not negative, so flat curves need no evaluation;
    // an age that is not a number takes the full evaluation and gives not a number.
    const bool plain = flat_ && t == t;
    const double lower = plain ? c[0] : horner(c, u);
    const double upper = plain ? c[4] : horner(c + 4, u);
    const double w = weight(q, s, u);
    return lower * w + upper * (1 - w);
}

inline bool FastSpline::query(double t, int32_t q, double& out) const {
    if (t < values_[0] || t > values_[static_cast<size_t>(n_) - 1])
        return false;
    out = sample(t, q);
    return true;
}

}  // namespace kestrel
