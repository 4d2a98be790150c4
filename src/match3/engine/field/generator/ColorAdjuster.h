#pragma once
// Re-weights generator colours as the colour increase grows: the adjusted weights have an
// effective number of colours, (sum w)^2 / (sum w^2), larger by the increase. Missing colours
// are brought in in the adjuster's own seeded order of the six exact colour slots. Integer
// arithmetic throughout; ratio comparisons and scalings run in 64 bits so that weights of
// any size the importer accepts give exact results.

#include <array>
#include <cstdint>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class ColorAdjuster {
public:
    static constexpr int32_t NormalizationBase = 1000;
    static constexpr int32_t BalanceBase = 1000;
    using Weights = std::array<int32_t, 8>;

    // Reseeds the shuffle of the exact colour slots (six draws, plus rejections).
    void initialize(int32_t seed);
    int32_t seed() const { return seed_; }
    const std::array<int32_t, 6>& colorShuffle() const { return colorShuffle_; }
    // The snapshot object holds "seed"; reading re-derives the same shuffle.
    void save(kestrel::IStore& store) const;
    void read(kestrel::IRead& read);

    // output := input; with an increase above 0 the output is normalised and its effective
    // number of colours raised by the increase.
    void adjust(const Weights& input, int32_t increase, Weights& output);

    // floor(sqrt(x)) for 1 <= x < 30000^2, 1 for x = 0.
    static int32_t IntSqrt(int64_t x);

private:
    static void normalize(Weights& w);
    void rebalance(Weights& w, int64_t targetNumerator, int64_t targetDenominator);

    int32_t seed_ = 0;
    std::array<int32_t, 6> colorShuffle_{0, 1, 2, 3, 4, 5};
    Weights tmp_{};
};

}  // namespace match3
