#pragma once
// Per-colour chip weights, indexed by the colour's get_index(), with a flag that says they
// are the defaults (then nothing is stored and the engine substitutes the level's default
// weights). The colourless weight is always 0.

#include <array>
#include <cstdint>

#include "match3/level/Color.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class GeneratorWeights {
public:
    static constexpr int32_t DefaultWeight = 100;
    static constexpr int32_t DefaultSuperWeight = 100;

    // 0 for colourless.
    int32_t getWeightForColor(const Color& color) const {
        return weights_[static_cast<size_t>(color.get_index())];
    }
    // Raises KestrelError "invalid_color_used" for colourless. Leaves useDefaults alone.
    void setWeightForColor(const Color& color, int32_t value);
    void resetWeightsToZero();
    // 100 for super and each exact colour, 0 for colourless, useDefaults true.
    void initializeWeights();

    // From the list "weight" of the current record; without it, the defaults.
    void read_weights(kestrel::IRead& read);
    // Nothing while useDefaults; otherwise the list "weight" of {"id", "w"} for each colour
    // with a weight other than 0, super first.
    void store_weights(kestrel::IStore& store) const;

    bool useDefaults() const { return useDefaults_; }
    void setUseDefaults(bool value) { useDefaults_ = value; }

private:
    std::array<int32_t, Color::Count> weights_{};
    bool useDefaults_ = false;
};

}  // namespace match3
