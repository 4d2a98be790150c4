/*
 * Answers which combo two kinds form, through a square array indexed by moved kind and then by
 * other kind. addCombo fills it with shared responses and find reads it; both turn kinds into
 * indexes with indexOf.
 */
#include "match3/engine/combo/ComboTable.h"

#include "match3/engine/combo/Combo.h"
#include "match3/engine/combo/ComboResponse.h"
#include "match3/engine/field/chip/ChipKind.h"

namespace match3 {

size_t ComboTable::indexOf(const ChipKind* kind) {
    static constexpr std::array<const ChipKind*, KindCount> kinds = {
        &ChipKind::Regular, &ChipKind::Mine,    &ChipKind::Line,    &ChipKind::Bomb,
        &ChipKind::Omni,    &ChipKind::Tint,    &ChipKind::AltMine, &ChipKind::AltLine,
        &ChipKind::AltBomb, &ChipKind::AltOmni,
    };
    for (size_t i = 0; i < KindCount; ++i) {
        if (kinds[i] == kind)
            return i;
    }
    // Null matches no entry either, so find answers null for a missing kind.
    return KindCount;
}

void ComboTable::addCombo(const Combo& combo) {
    const size_t k1 = indexOf(combo.kind1);
    const size_t k2 = indexOf(combo.kind2);
    if (k1 == KindCount || k2 == KindCount)
        return;
    entries_[k1][k2] = ComboResponse::Get(combo, false);
    // LineMine goes to [2][1] and its inverse to [1][2]. For MineMine both would be [1][1], and
    // without this check the inverse would overwrite the canonical response.
    if (k1 != k2)
        entries_[k2][k1] = ComboResponse::Get(combo, true);
}

const ComboResponse* ComboTable::find(const ChipKind* moved, const ChipKind* other) const {
    const size_t k1 = indexOf(moved);
    const size_t k2 = indexOf(other);
    if (k1 == KindCount || k2 == KindCount)
        return nullptr;
    return entries_[k1][k2];
}

}  // namespace match3
