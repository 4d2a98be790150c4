#pragma once
// Combo lookup by the kinds of the two chips of a swap: the kind of the moved chip, then the
// kind of the chip it was moved onto. Keyed by kind identity; a registered combo of two
// different kinds answers under both orders, the reverse one with the inverse response.

#include <array>
#include <cstddef>

namespace match3 {

class ChipKind;
class Combo;
class ComboResponse;

class ComboTable {
public:
    // Enters the canonical response under (kind1, kind2) and, for two different kinds, the
    // inverse one under (kind2, kind1); a later entry under the same pair replaces the
    // earlier one.
    void addCombo(const Combo& combo);
    // None when either kind is none or no combo joins them.
    const ComboResponse* find(const ChipKind* moved, const ChipKind* other) const;

private:
    static constexpr size_t KindCount = 10;
    // The kind's row in the table, or KindCount for a kind the table does not know.
    static size_t indexOf(const ChipKind* kind);

    std::array<std::array<const ComboResponse*, KindCount>, KindCount> entries_{};
};

}  // namespace match3
