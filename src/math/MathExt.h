#pragma once
// Static numeric helpers shared by every layer: integer and floating-point comparisons, the
// spiral cell index that keys every sparse grid map, Jenkins hashes, angles and vectors, bit
// counting, and random draws from a game generator (reproducible) or the platform's random
// source (not reproducible). Integer arithmetic is 32-bit and wraps; nothing allocates.

#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <span>

#include "math/IPair.h"

namespace kestrel {

class JavaLCG;

class MathExt {
public:
    MathExt() = delete;

    static constexpr double DegToRadFactor = 0.017453292519943295;

    // The spiral index is stored as a 32-bit signed integer. Rings up to this one fit it
    // entirely: the last index of ring 23169 is 46339^2 - 1, the next ring would pass 2^31 - 1.
    static constexpr int32_t SpiralMaxCoordinate = 23169;
    static constexpr int32_t SpiralMaxIndex = 2147302920;

    static double Min(double x, double y) { return x < y ? x : y; }
    static double Max(double x, double y) { return x > y ? x : y; }
    static int32_t IMin(int32_t x, int32_t y) { return x < y ? x : y; }
    static int32_t IMax(int32_t x, int32_t y) { return x > y ? x : y; }
    // The lower bound is tested first.
    static double Sat(double x, double min, double max) {
        return x < min ? min : (x > max ? max : x);
    }
    static int32_t ISat(int32_t x, int32_t min, int32_t max) {
        return x < min ? min : (x > max ? max : x);
    }
    // 1, -1 or 0 (also for NaN).
    static double Sign(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }
    static int32_t ISign(int32_t x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
    // Wraps for the smallest integer, which stays as it is.
    static int32_t IAbs(int32_t a) {
        return a < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a)) : a;
    }
    // The argument of larger or smaller magnitude; y on equal magnitudes.
    static double AbsMax(double x, double y);
    static double AbsMin(double x, double y);
    static double Lerp(double p, double x1, double x2) { return x1 + (x2 - x1) * p; }

    // The smallest power of two that is at least value; 1 for value <= 1. Values above 2^30
    // have no 32-bit signed answer and give -2^31 (2^31 wrapped).
    static int32_t NextPowerOfTwo(int32_t value);
    static bool IsPoT(int32_t x);
    static int32_t BitCount(int32_t i);
    // Bitwise OR of 1 << element; an element is taken modulo 32.
    static int32_t ArrayToMask(std::span<const int32_t> elements);
    static int32_t ArrayToMask(std::initializer_list<int32_t> elements) {
        return ArrayToMask(std::span<const int32_t>(elements.begin(), elements.size()));
    }
    // Decimal digits of the magnitude; 1 for 0.
    static int32_t Digits10Count(int32_t x);
    static uint32_t IMul(uint32_t x, uint32_t y);
    static int32_t HashJenkins32(int32_t a);
    static int32_t Mix(int32_t a, int32_t b, int32_t c);

    // Spiral index of a grid position (row as x, column as y). Ring m = max(|x|, |y|) holds the
    // indices (2m - 1)^2 to (2m + 1)^2 - 1: its left column top to bottom, then for each inner
    // column from left to right the top cell and the bottom cell, then its right column top to
    // bottom. Computed in 64 bits; a position outside IsInSpiralRange raises a RangeError.
    static int32_t NormalToSpiral(int32_t x, int32_t y);
    // The position of a spiral index: row into out.x, column into out.y. An index outside
    // 0 to SpiralMaxIndex raises a RangeError and leaves out unchanged.
    static void SpiralToNormal(int32_t idx, IPair& out);
    // Whether the position's spiral index fits the 32-bit index (both coordinates within
    // -SpiralMaxCoordinate to SpiralMaxCoordinate).
    static bool IsInSpiralRange(int32_t row, int32_t column);
    // The spiral index of a position given in 64 bits (a neighbour step that may leave the
    // 32-bit range), or none when it lies outside IsInSpiralRange.
    static std::optional<int32_t> SpiralIndexIfInRange(int64_t row, int64_t column);

    // In [0, 2pi), except that an exact negative multiple of 2pi gives 2pi.
    static double NormalizeAngle(double x);
    // The signed shortest turn from x0 to x1, in [-pi, pi].
    static double DeltaAngle(double x0, double x1);
    // In (-pi, pi].
    static double NormalizeAnglePI_TO_PI(double x);
    static double DegToRad(double x) { return x * DegToRadFactor; }
    static double Distance(double x1, double y1, double x2, double y2);
    static double DistanceSquared(double x1, double y1, double x2, double y2);
    static double Distance3(double x1, double y1, double z1, double x2, double y2, double z2);
    static double Length(double x, double y);
    // Infinite for the zero vector.
    static double RcpLength(double x, double y) { return 1.0 / Length(x, y); }
    static double DotProduct2(double x1, double y1, double x2, double y2) {
        return x1 * x2 + y1 * y2;
    }
    // 0 for 0, else sign(number) * |number|^power.
    static double PowMag(double number, double power);
    // sign(x) * |x|^p with no special case for 0.
    static double SignPow(double x, double p);
    // x^0.3333333333333333 by the general power function (NaN for negative x).
    static double Cbrt(double x);
    // sin(x * pi / 2).
    static double Sine(double x);

    // min + (max - min) * nextInt(2^30) / 2^30: one bounded draw from a game generator.
    static double RandomFloat(JavaLCG& rng, double min, double max);
    // From the platform's random source, never reproducible: an integer in [min, max] and a
    // number in [min, max).
    static int32_t IRandom(int32_t min, int32_t max);
    static double Random(double min, double max);
};

}  // namespace kestrel
