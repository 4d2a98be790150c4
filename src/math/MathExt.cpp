/*
 * Implements the numeric helpers that are too long to sit inline. Bit tricks and hashes convert to
 * unsigned first, because unsigned arithmetic wraps where signed overflow is undefined. The spiral
 * functions are a matched pair: NormalToSpiral and SpiralToNormal must keep the same ring layout,
 * since each undoes the other. The other angle functions build on NormalizeAngle, and the random
 * draws differ only in their source and range.
 */
#include "math/MathExt.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <string>

#include "error/Error.h"
#include "platform/Platform.h"
#include "random/JavaLCG.h"

namespace kestrel {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

}  // namespace

double MathExt::AbsMax(double x, double y) {
    return std::fabs(x) > std::fabs(y) ? x : y;
}

double MathExt::AbsMin(double x, double y) {
    return std::fabs(x) < std::fabs(y) ? x : y;
}

int32_t MathExt::NextPowerOfTwo(int32_t value) {
    if (value <= 1)
        return 1;
    return static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(value)));
}

bool MathExt::IsPoT(int32_t x) {
    const auto u = static_cast<uint32_t>(x);
    // Subtracting 1 flips the lowest set bit and the zeros below it, so the AND is 0 only when a
    // single bit was set. As an unsigned value the smallest integer, 2^31, also passes.
    return u != 0 && (u & (u - 1)) == 0;
}

int32_t MathExt::BitCount(int32_t i) {
    auto u = static_cast<uint32_t>(i);
    // Counts bits in parallel: first per pair, then per group of four, then per byte. The
    // multiplication adds the four byte counts into the top byte, which the shift brings down.
    u = u - ((u >> 1) & 0x55555555u);
    u = (u & 0x33333333u) + ((u >> 2) & 0x33333333u);
    return static_cast<int32_t>((((u + (u >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

int32_t MathExt::ArrayToMask(std::span<const int32_t> elements) {
    uint32_t mask = 0;
    // The masking keeps the shift within 0 to 31: element 33 sets bit 1 and element -1 sets bit
    // 31.
    for (int32_t e : elements)
        mask |= 1u << (static_cast<uint32_t>(e) & 31u);
    return static_cast<int32_t>(mask);
}

int32_t MathExt::Digits10Count(int32_t x) {
    // Widened first, because the magnitude of the smallest 32-bit integer does not fit in 32 bits.
    int64_t magnitude = std::llabs(static_cast<int64_t>(x));
    int32_t digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

uint32_t MathExt::IMul(uint32_t x, uint32_t y) {
    const uint32_t xl = x & 0xFFFFu;
    const uint32_t xh = x >> 16;
    const uint32_t yl = y & 0xFFFFu;
    const uint32_t yh = y >> 16;
    // The product of the two high halves is left out: it would be shifted by 32 bits and so cannot
    // reach the low 32 bits.
    return xl * yl + ((xh * yl + xl * yh) << 16);
}

int32_t MathExt::HashJenkins32(int32_t value) {
    auto a = static_cast<uint32_t>(value);
    a = a + 0x7ED55D16u + (a << 12);
    a = a ^ 0xC761C23Cu ^ (a >> 19);
    a = a + 0x165667B1u + (a << 5);
    a = (a + 0xD3A2646Cu) ^ (a << 9);
    a = a + 0xFD7046C5u + (a << 3);
    a = a ^ 0xB55A4F09u ^ (a >> 16);
    return static_cast<int32_t>(a);
}

int32_t MathExt::Mix(int32_t wa, int32_t wb, int32_t wc) {
    auto a = static_cast<uint32_t>(wa);
    auto b = static_cast<uint32_t>(wb);
    auto c = static_cast<uint32_t>(wc);
    // The order of these steps matters, as each line uses the words just changed above it. Only c
    // is returned.
    a = a - b - c;
    a = a ^ (c >> 13);
    b = b - c - a;
    b = b ^ (a << 8);
    c = c - a - b;
    c = c ^ (b >> 13);
    a = a - b - c;
    a = a ^ (c >> 12);
    b = b - c - a;
    b = b ^ (a << 16);
    c = c - a - b;
    c = c ^ (b >> 5);
    a = a - b - c;
    a = a ^ (c >> 3);
    b = b - c - a;
    b = b ^ (a << 10);
    c = c - a - b;
    c = c ^ (b >> 15);
    return static_cast<int32_t>(c);
}

namespace {
bool InSpiralRange64(int64_t r, int64_t c) {
    return r >= -MathExt::SpiralMaxCoordinate && r <= MathExt::SpiralMaxCoordinate &&
           c >= -MathExt::SpiralMaxCoordinate && c <= MathExt::SpiralMaxCoordinate;
}
}  // namespace

std::optional<int32_t> MathExt::SpiralIndexIfInRange(int64_t row, int64_t column) {
    // Tested in 64 bits before the casts below, which could otherwise turn a far position into a
    // valid-looking one.
    if (!InSpiralRange64(row, column))
        return std::nullopt;
    return NormalToSpiral(static_cast<int32_t>(row), static_cast<int32_t>(column));
}

bool MathExt::IsInSpiralRange(int32_t row, int32_t column) {
    return InSpiralRange64(row, column);
}

int32_t MathExt::NormalToSpiral(int32_t row, int32_t column) {
    if (!IsInSpiralRange(row, column)) {
        throw RangeError("Spiral index out of range for row " + std::to_string(row) + ", column " +
                         std::to_string(column) + " (coordinates are limited to " +
                         std::to_string(-SpiralMaxCoordinate) + " to " +
                         std::to_string(SpiralMaxCoordinate) + ")");
    }
    const int64_t x = row;
    const int64_t y = column;
    const int64_t m = std::max(std::llabs(x), std::llabs(y));
    if (m == 0)
        return 0;
    // The rings inside ring m form a square of side 2m - 1, so its cell count is the first index
    // of this ring: 1 for m = 1, 9 for m = 2.
    const int64_t base = (2 * m - 1) * (2 * m - 1);
    int64_t index;
    // The columns are tested before the rows because the corners belong to them. In ring 1 the
    // left column gets 1 to 3, the top cell (-1, 0) gets 4, the bottom cell (1, 0) gets 5 and the
    // right column gets 6 to 8.
    if (y == -m) {
        index = base + x + m;
    } else if (y == m) {
        index = base + x + 7 * m - 1;
    } else if (x == -m) {
        index = base + (2 * m + 1) + 2 * (y + m) - 2;
    } else {
        index = base + (2 * m + 1) + 2 * (y + m) - 1;
    }
    return static_cast<int32_t>(index);
}

void MathExt::SpiralToNormal(int32_t idx, IPair& out) {
    if (idx < 0 || idx > SpiralMaxIndex) {
        throw RangeError("Spiral index out of range: " + std::to_string(idx) +
                         " (indices are 0 to " + std::to_string(SpiralMaxIndex) + ")");
    }
    if (idx == 0) {
        out.assign(0, 0);
        return;
    }
    // k is the smallest odd number with k * k > idx; s = floor(sqrt(idx)) exactly.
    const int64_t i = idx;
    // The floating-point root is only a starting guess; the two loops settle it on the exact
    // integer floor.
    auto s = static_cast<int64_t>(std::sqrt(static_cast<double>(i)));
    while (s * s > i)
        --s;
    while ((s + 1) * (s + 1) <= i)
        ++s;
    const int64_t k = (s + 1) % 2 == 1 ? s + 1 : s + 2;
    const int64_t m = k >> 1;
    // k is the side of the square that ends with this ring, and off is the place within the ring.
    // Index 5 gives s = 2, k = 3, m = 1 and off = 4, then j = 1, which is the bottom cell at row
    // 1, column 0.
    const int64_t off = i - (k - 2) * (k - 2);
    int64_t r;
    int64_t c;
    if (off < k) {
        r = off - m;
        c = -m;
    } else if (off < 3 * k - 4) {
        const int64_t j = off - k;
        r = j % 2 == 0 ? -m : m;
        c = -m + (j >> 1) + 1;
    } else {
        r = off - 3 * k + 4 - m;
        c = m;
    }
    out.assign(static_cast<int32_t>(r), static_cast<int32_t>(c));
}

double MathExt::NormalizeAngle(double x) {
    // fmod keeps the sign of x, so a negative remainder is lifted by one turn: -pi/2 becomes
    // 3pi/2.
    const double r = std::fmod(x, TwoPi);
    return x >= 0 ? r : TwoPi + r;
}

double MathExt::DeltaAngle(double x0, double x1) {
    // Both angles are within one turn, so a single correction is enough: from 350 to 10 degrees
    // the difference of -340 becomes 20.
    const double d = NormalizeAngle(x1) - NormalizeAngle(x0);
    if (d > std::numbers::pi)
        return d - TwoPi;
    if (d < -std::numbers::pi)
        return d + TwoPi;
    return d;
}

double MathExt::NormalizeAnglePI_TO_PI(double x) {
    const double n = NormalizeAngle(x);
    return n > std::numbers::pi ? n - TwoPi : n;
}

double MathExt::Distance(double x1, double y1, double x2, double y2) {
    return std::sqrt(DistanceSquared(x1, y1, x2, y2));
}

double MathExt::DistanceSquared(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return dx * dx + dy * dy;
}

double MathExt::Distance3(double x1, double y1, double z1, double x2, double y2, double z2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double MathExt::Length(double x, double y) {
    return std::sqrt(x * x + y * y);
}

double MathExt::PowMag(double number, double power) {
    // Without this a negative power would multiply 0 by infinity and give NaN, as SignPow does.
    if (number == 0)
        return 0;
    return Sign(number) * std::pow(std::fabs(number), power);
}

double MathExt::SignPow(double x, double p) {
    return Sign(x) * std::pow(std::fabs(x), p);
}

double MathExt::Cbrt(double x) {
    return std::pow(x, 0.3333333333333333);
}

double MathExt::Sine(double x) {
    return std::sin(x * std::numbers::pi / 2);
}

double MathExt::RandomFloat(JavaLCG& rng, double min, double max) {
    return min + (max - min) * (rng.nextInt(1073741824) / 1073741824.0);
}

int32_t MathExt::IRandom(int32_t min, int32_t max) {
    const double r = platform::Platform::random().uniform();
    // The + 1 makes max reachable: for 1 to 3 the span is 3, and a draw of 0.9 gives 1 +
    // floor(2.7) = 3. Using doubles keeps max - min from overflowing.
    const double span = static_cast<double>(max) - static_cast<double>(min) + 1;
    return static_cast<int32_t>(static_cast<double>(min) + std::floor(r * span));
}

double MathExt::Random(double min, double max) {
    return min + platform::Platform::random().uniform() * (max - min);
}

}  // namespace kestrel
