/*
 * Builds, stores and evaluates a banded cubic spline held in one flat array. Compute derives that
 * array from control points and Read takes it from a record; both end in the checking constructor,
 * which also decides whether the curves are constant. batchQuery uses that answer to pick one of
 * three loops, whose results must agree with sample. Both batch methods call checkSamples first,
 * since their loops index the vectors unchecked.
 */
#include "display/particles/spline/FastSpline.h"

#include <cmath>
#include <string>

#include "display/particles/ParticleRecordReader.h"
#include "error/Error.h"
#include "platform/Platform.h"

namespace kestrel {
namespace {

// A curve whose c1 to c3 are zeros gives exactly c0 at any finite u >= 0 (the zeros add to a
// zero and c0 plus a zero is c0), unless c0 is a negative zero (a positive zero added may turn
// it) or not a number.
bool flatCurve(const double* c) {
    return c[1] == 0 && c[2] == 0 && c[3] == 0 && !std::isnan(c[0]) &&
           !(c[0] == 0 && std::signbit(c[0]));
}

// Derivative of the cubic by u: with c1, c2, c3 = 1, 2, 3 and u = 2 it is 1 + (4 + 18) * 2 = 45.
double slope(const double* c, double u) {
    return c[1] + (2 * c[2] + 3 * c[3] * u) * u;
}

}  // namespace

FastSpline::FastSpline() : values_{0, 1, 0, 0, 0, 0, 0, 0, 0, 0} {}

FastSpline::FastSpline(int32_t n, int32_t uniqueSeed, bool similarity, std::vector<double> values)
    : n_(n), uniqueSeed_(uniqueSeed), similarity_(similarity), values_(std::move(values)) {
    if (n < 2)
        throw RangeError("a spline needs at least 2 nodes, got " + std::to_string(n));
    // n positions and 8 coefficients on each of n - 1 segments make 9n - 8 numbers, 19 for 3
    // nodes; 64-bit arithmetic keeps a large n from overflowing.
    if (static_cast<int64_t>(values_.size()) != int64_t{9} * n - 8)
        throw RangeError("a spline of " + std::to_string(n) + " nodes has " +
                         std::to_string(int64_t{9} * n - 8) + " values, got " +
                         std::to_string(values_.size()));
    flat_ = true;
    // An infinite node can make the offset u infinite, and 0 * infinity is not a number, so the
    // constant shortcut would then differ from the full evaluation.
    for (int32_t i = 0; i < n; ++i)
        flat_ = flat_ && std::isfinite(values_[static_cast<size_t>(i)]);
    for (size_t s = 0; flat_ && s + 1 < static_cast<size_t>(n); ++s) {
        const double* c = values_.data() + n + kCoefficients * s;
        flat_ = flatCurve(c) && flatCurve(c + 4);
    }
}

FastSpline FastSpline::Read(ParticleRecordReader& in, std::string_view field) {
    const std::string name(field);
    const size_t nAt = in.offset();
    const int32_t n = in.readInt(name + ".n");
    if (n < 2)
        in.fail(name + ".n", nAt, "is " + std::to_string(n) + ", below 2");
    const int32_t seed = in.readInt(name + ".uniqueSeed");
    const bool similarity = in.readBool(name + ".similarity");
    const size_t countAt = in.offset();
    const int32_t count = in.readInt(name + ".count");
    // Compared before the values are read, since count is the length passed to readDoubles;
    // countAt was taken ahead of the field so the error can point at its start.
    if (int64_t{count} != int64_t{9} * n - 8)
        in.fail(
            name + ".count", countAt,
            "is " + std::to_string(count) + ", not 9n - 8 = " + std::to_string(int64_t{9} * n - 8));
    return FastSpline(n, seed, similarity, in.readDoubles(name + ".values", count));
}

void FastSpline::write(ByteArray& out) const {
    particle_record::writeInt(out, n_);
    particle_record::writeInt(out, uniqueSeed_);
    particle_record::writeBool(out, similarity_);
    particle_record::writeInt(out, static_cast<int32_t>(values_.size()));
    for (double v : values_)
        out.writeDouble(v, Endian::LittleEndian);
}

FastSpline FastSpline::Compute(std::span<const double> data, bool similarity) {
    // The division drops an incomplete last node, so 20 numbers give 2 nodes. The upper limit
    // keeps 9n within int32_t, the type in which write stores the count.
    const size_t n = data.size() / 7;
    if (n < 2 || n > static_cast<size_t>(INT32_MAX / 9))
        throw RangeError("a spline needs at least 2 nodes, got " + std::to_string(n));
    std::vector<double> points(data.begin(), data.begin() + static_cast<ptrdiff_t>(n * 7));
    auto x = [&](size_t i) { return points[7 * i]; };
    // The min curve's value sits at 1 and the max curve's at 4 of a node's seven numbers.
    for (size_t curve : {size_t{1}, size_t{4}}) {
        auto v = [&](size_t i) { return points[7 * i + curve]; };
        for (size_t i = 0; i < n; ++i) {
            double& left = points[7 * i + curve + 1];
            double& right = points[7 * i + curve + 2];
            const bool inner = i > 0 && i + 1 < n;
            // A missing gradient on an inner node becomes the slope of the straight line to the
            // neighbour on that side; on an end node it becomes 0. Nodes (0, 0), (2, 6), (4, 8)
            // give the middle one 3 on the left and 1 on the right.
            if (std::isnan(left))
                left = inner ? (v(i) - v(i - 1)) / (x(i) - x(i - 1)) : 0.0;
            if (std::isnan(right))
                right = inner ? (v(i + 1) - v(i)) / (x(i + 1) - x(i)) : 0.0;
        }
    }
    std::vector<double> values;
    values.reserve(9 * n - 8);
    for (size_t i = 0; i < n; ++i)
        values.push_back(x(i));
    for (size_t s = 0; s + 1 < n; ++s) {
        for (size_t curve : {size_t{1}, size_t{4}}) {
            const double h = x(s + 1) - x(s);
            const double dv = points[7 * (s + 1) + curve] - points[7 * s + curve];
            // Cubic Hermite form, from the right gradient of node s and the left gradient of node
            // s + 1. With h = 2, dv = 4 and zero gradients, c2 is 3 and c3 is -1, so at u = 2 the
            // curve has risen 12 - 8 = 4. Node positions must increase, because h is a divisor and
            // segmentOf searches them as sorted.
            const double m0 = h * points[7 * s + curve + 2];
            const double m1 = h * points[7 * (s + 1) + curve + 1];
            values.push_back(points[7 * s + curve]);
            values.push_back(m0 / h);
            values.push_back((3 * dv - 2 * m0 - m1) / (h * h));
            values.push_back((m0 + m1 - 2 * dv) / (h * h * h));
        }
    }
    const auto seed = static_cast<int32_t>(platform::Platform::random().uniform() * 100000);
    return FastSpline(static_cast<int32_t>(n), seed, similarity, std::move(values));
}

void FastSpline::checkSamples(const std::vector<double>& source, const std::vector<int32_t>& random,
                              size_t offset, size_t outputOffset, size_t stride, size_t count) {
    // Without this return, count - 1 would wrap round to a huge size_t.
    if (count == 0)
        return;
    // Start of the last record, which must be present in full: 3 samples of stride 5 need 15
    // numbers.
    const size_t last = (count - 1) * stride;
    if (random.size() < count || offset >= stride || outputOffset >= stride ||
        source.size() < last + stride)
        throw RangeError("spline query of " + std::to_string(count) + " samples of " +
                         std::to_string(stride) + " numbers over " + std::to_string(source.size()) +
                         " numbers and " + std::to_string(random.size()) + " random integers");
}

void FastSpline::batchQuery(std::vector<double>& source, const std::vector<int32_t>& random,
                            size_t offset, size_t outputOffset, size_t stride, size_t count) const {
    checkSamples(source, random, offset, outputOffset, stride, count);
    const size_t nodes = static_cast<size_t>(n_);
    const double first = values_[0];
    const double last = values_[nodes - 1];
    double* samples = source.data();
    const int32_t* keys = random.data();
    // Most particle curves are constants with one weight a particle (sizes, colours): such a
    // sample is the two constants blended, with no search nor evaluation. The result is the
    // same number the full evaluation gives (flatCurve says why).
    if (flat_ && similarity_ && nodes == 2) {
        const double lower = values_[nodes];
        const double upper = values_[nodes + 4];
        const auto seed = static_cast<uint32_t>(uniqueSeed_);
        for (size_t k = 0; k < count; ++k) {
            const double t = samples[k * stride + offset];
            // Both comparisons are false for a NaN, so it is not skipped here but handed to sample
            // below.
            if (t < first || t > last)
                continue;
            double& out = samples[k * stride + outputOffset];
            if (t != t) {
                out = sample(t, keys[k]);
                continue;
            }
            // The product wraps modulo 2^32 and its low 16 bits become a weight from 0 to just
            // under 1: 3 * 16384 = 49152 gives 0.75, so constants 10 and 20 blend to 12.5.
            // constantFor must keep the same formula.
            const double w = low16(static_cast<uint32_t>(keys[k]) * seed);
            out = lower * w + upper * (1 - w);
        }
        return;
    }
    // Two nodes make one segment, so there is nothing to search (positions, fades).
    if (!flat_ && nodes == 2) {
        const double* c = values_.data() + nodes;
        for (size_t k = 0; k < count; ++k) {
            const double t = samples[k * stride + offset];
            if (t < first || t > last)
                continue;
            const double u = t - first;
            const double lower = horner(c, u);
            const double upper = horner(c + 4, u);
            const double w = weight(keys[k], 0, u);
            samples[k * stride + outputOffset] = lower * w + upper * (1 - w);
        }
        return;
    }
    // Left for this loop are splines of more than two nodes and constant two-node curves whose
    // weight changes along the segment.
    for (size_t k = 0; k < count; ++k) {
        const double t = samples[k * stride + offset];
        if (t < first || t > last)
            continue;
        samples[k * stride + outputOffset] = sample(t, keys[k]);
    }
}

double FastSpline::gradientAt(double t, int32_t q) const {
    const size_t nodes = static_cast<size_t>(n_);
    if (t < values_[0])
        t = 0;
    // At or past the last node the last segment is taken at a fixed offset of 1.
    const bool end = t >= values_[nodes - 1];
    const size_t s = end ? nodes - 2 : segmentOf(t);
    const double u = end ? 1.0 : t - values_[s];
    const double w = weight(q, s, u);
    // The eight numbers of segment s follow the n positions, min curve first: for 3 nodes and s =
    // 1 they start at index 11.
    const double* c = values_.data() + nodes + kCoefficients * s;
    return slope(c, u) * w + slope(c + 4, u) * (1 - w);
}

void FastSpline::batchGradientQuery(std::vector<double>& source, const std::vector<int32_t>& random,
                                    size_t offset, size_t outputOffset, size_t stride,
                                    size_t count) const {
    checkSamples(source, random, offset, outputOffset, stride, count);
    for (size_t k = 0; k < count; ++k)
        source[k * stride + outputOffset] = gradientAt(source[k * stride + offset], random[k]);
}

}  // namespace kestrel
