#pragma once
// The base of the alternate bonus set: colourless chips that never match and fire when a hit
// reaches them, when the player swaps or taps them, when a combo melds them and in the
// end-of-level splash. The jam and energy-cube sources among the cells of the swap, tap or
// meld that fired the chip make its effect spread them.

#include <cstdint>

#include "match3/engine/field/chip/Chip.h"

namespace match3 {

class AltBonusChip : public Chip {
public:
    // The swap evaluation accepts a swap that moves the chip, and a tap on it, without a match.
    bool willActivateFromSwap(Field& field) const override;
    // With `activate` set: takes the source flags of both cells and fires with the swap's
    // source id and a fresh tag. For a tap both cells are the tapped cell.
    void onStartSwap(Field& field, EngineCell* fromCell, EngineCell* toCell, Chip* otherChip,
                     bool activate, int32_t delay) override;
    bool isBadGuy() const override { return false; }
    bool isAlternateBonus() const override { return true; }
    void onSyncToField(Field& field) override;

    // The tag of every hit of one activation: the given tag for a supercharge or swap source
    // that carries one, else the chip's own tag.
    int32_t getExplosionTag(Field& field, int32_t sourceId, int32_t tag);

    int32_t extraHitFlags = 0;

protected:
    void initialize(Field& field) override;
    // The source flags of the donor's cell and of the own cell.
    void meldWithChip(Field& field, const Chip& chip);
    // The flags every hit of the chip's effect carries.
    int32_t getHitFlags(Field& field);
};

}  // namespace match3
