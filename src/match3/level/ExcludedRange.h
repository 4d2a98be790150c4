#pragma once
// The seeds a level's plays skip. One shared instance holds the values of the last text
// parsed; remap moves a seed past every excluded value at or below it, in stored order.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace match3 {

class ExcludedRange {
public:
    // Empties the shared instance and fills it from the text: pieces split at every blank,
    // each read as a leading integer (white space, a sign, decimal digits or 0x and hex
    // digits; the rest of the piece ignored), wrapped to 32 bits. Pieces without a number
    // are skipped.
    static ExcludedRange& Parse(std::optional<std::string_view> text);

    // The seed increased by 1 for every stored value at or below it, in stored order.
    int32_t remap(int32_t seed) const;

    const std::vector<int32_t>& values() const { return values_; }

private:
    ExcludedRange() = default;

    std::vector<int32_t> values_;
};

}  // namespace match3
