/*
 * Raises the effective number of colours in two stages: adjust fixes the target as a fraction and
 * gives missing colours a weight of 1, then rebalance pulls the weights toward their mean until
 * the target is met. The order in which colours are added depends on the seed alone, so saving the
 * seed is enough. The blends are built in the member tmp_, so one adjuster cannot run two
 * adjustments at once.
 */
#include "match3/engine/field/generator/ColorAdjuster.h"

#include <utility>

#include "random/JavaLCG.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

namespace {

int64_t sumOf(const ColorAdjuster::Weights& w) {
    int64_t s = 0;
    for (int32_t v : w)
        s += v;
    return s;
}

// S^2 - sum v (S - v): the sum of squares, the way the rule states it.
int64_t squaresOf(const ColorAdjuster::Weights& w, int64_t s) {
    int64_t q = s * s;
    for (int32_t v : w)
        q -= int64_t{v} * (s - v);
    return q;
}

}  // namespace

void ColorAdjuster::initialize(int32_t seed) {
    seed_ = seed;
    kestrel::JavaLCG rng;
    rng.initialize(0, seed);
    colorShuffle_ = {0, 1, 2, 3, 4, 5};
    for (size_t i = 0; i < colorShuffle_.size(); ++i) {
        // Each step draws from all six slots, not just the remaining ones. Changing the bound or
        // the number of draws would give saved seeds a different order.
        const auto j = static_cast<size_t>(rng.nextInt(6));
        std::swap(colorShuffle_[i], colorShuffle_[j]);
    }
}

void ColorAdjuster::save(kestrel::IStore& store) const {
    store.storeInt("seed", seed_);
}

void ColorAdjuster::read(kestrel::IRead& read) {
    initialize(read.readInt("seed", 0));
}

int32_t ColorAdjuster::IntSqrt(int64_t x) {
    int64_t lo = 1;
    int64_t hi = 30000;
    // Bisection that keeps lo as the answer so far and hi as too large: for 10 it ends with lo 3
    // and hi 4. Since lo starts at 1, normalize never divides by zero.
    while (hi - lo > 1) {
        const int64_t mid = (lo + hi) / 2;
        if (mid * mid > x)
            hi = mid;
        else
            lo = mid;
    }
    return static_cast<int32_t>(lo);
}

void ColorAdjuster::normalize(Weights& w) {
    int64_t m = 0;
    for (int32_t v : w)
        m = v > m ? v : m;
    // Capping the largest weight at 1000 first keeps the sum of eight squares at 8000000 or less,
    // well within IntSqrt's range.
    if (m > NormalizationBase) {
        for (int32_t& v : w) {
            if (v > 0) {
                v = static_cast<int32_t>(int64_t{v} * NormalizationBase / m);
                v = v == 0 ? 1 : v;
            }
        }
    }
    int64_t q = 0;
    for (int32_t v : w)
        q += int64_t{v} * v;
    const int64_t l = IntSqrt(q);
    for (int32_t& v : w) {
        if (v > 0) {
            // Scales the vector to a length of about 1000: two weights of 100 give a root of 141
            // and become 709 each. A positive weight never falls to 0, so no colour is lost to
            // rounding.
            v = static_cast<int32_t>(int64_t{v} * NormalizationBase / l);
            v = v == 0 ? 1 : v;
        } else {
            v = 0;
        }
    }
}

void ColorAdjuster::adjust(const Weights& input, int32_t increase, Weights& output) {
    output = input;
    if (increase <= 0)
        return;
    normalize(output);
    const int64_t s = sumOf(output);
    int64_t n = 0;
    for (int32_t v : output)
        n += v > 0 ? 1 : 0;
    const int64_t q = squaresOf(output, s);
    // t / q is the target, the present s * s / q plus the increase. Two weights of 709 have 2
    // effective colours, so an increase of 1 makes t equal to 3 * q.
    const int64_t t = s * s + int64_t{increase} * q;
    if (n * q < t) {
        int64_t k = 0;
        // The effective number cannot exceed the count of nonzero weights, so k is the number of
        // colours still needed; in that example it is 1. Once all six exact slots are filled,
        // further rounds add nothing.
        while ((n + k) * q < t)
            ++k;
        for (int64_t added = 0; added < k; ++added) {
            for (int32_t slot : colorShuffle_) {
                if (output[static_cast<size_t>(slot)] == 0) {
                    output[static_cast<size_t>(slot)] = 1;
                    break;
                }
            }
        }
    }
    rebalance(output, t, q);
}

void ColorAdjuster::rebalance(Weights& w, int64_t targetNumerator, int64_t targetDenominator) {
    normalize(w);
    const int64_t s = sumOf(w);
    int64_t n = 0;
    for (int32_t v : w)
        n += v != 0 ? 1 : 0;
    const int64_t mean = n == 0 ? 0 : s / n;
    int64_t lo = 0;
    int64_t hi = BalanceBase + 1;
    while (hi - lo > 1) {
        const int64_t mid = (lo + hi) / 2;
        const int64_t keep = BalanceBase - mid;
        // Blends each present colour toward the mean by mid thousandths: 900 and 100 with mid 500
        // become 700 and 300. Absent colours stay at 0.
        for (size_t i = 0; i < w.size(); ++i)
            tmp_[i] =
                w[i] == 0 ? 0 : static_cast<int32_t>((w[i] * keep + mean * mid) / BalanceBase);
        const int64_t probeSum = sumOf(tmp_);
        const int64_t probeSquares = squaresOf(tmp_, probeSum);
        // Compares the two fractions by cross-multiplication, so no precision is lost to division.
        // Too few effective colours means that a stronger blend is needed.
        if (probeSum * probeSum * targetDenominator < targetNumerator * probeSquares)
            lo = mid;
        else
            hi = mid;
    }
    w = tmp_;
}

}  // namespace match3
