#pragma once
// Looks up and carries out the combination of two chips the player swapped. The field's swap
// evaluation asks whether two chips form a combo; the field's swap runs the combo: it picks
// the primary (the chip that melds the other into itself and fires) and the donor, brings the
// two together (a plain swap, or a fuse in which the donor decays), locks both cells and both
// chips' matching for the combo's time, raises the combo goal event, and lets the primary meld
// the donor and activate. Draws no random numbers and keeps no state between combos.

#include "match3/engine/combo/ComboTable.h"

namespace match3 {

class Chip;
class Combo;
class ComboResponse;
class EngineCell;
class Field;

class ComboResponder {
public:
    // An empty lookup table; the field registers the combos.
    explicit ComboResponder(Field& field) : field_(field) {}
    ComboResponder(const ComboResponder&) = delete;
    ComboResponder& operator=(const ComboResponder&) = delete;

    // Enters the combo under its two kinds, and for two different kinds the inverse response
    // under the reverse order.
    void addCombo(const Combo& combo) { table_.addCombo(combo); }
    // The combo of the moved chip and the chip it is moved onto, by their kinds; none when a
    // chip is missing or the kinds form no combo.
    const ComboResponse* getCombo(const Chip* moved, const Chip* other) const;
    // Carries out the combo for the swap from `fromCell` to `toCell`, as getCombo gave it for
    // the two cells' chips. The swap was validated before; nothing is checked but that the
    // chips of the combo are built.
    void processCombo(EngineCell& fromCell, EngineCell& toCell, const Combo& combo, bool inverse);

    Field& field() const { return field_; }

private:
    // The primary melds the donor (standing in its cell after the chips came together).
    void meld(const Combo& combo, Chip& primary, Chip& donor, EngineCell& fromCell,
              EngineCell& toCell, bool inverse);

    Field& field_;
    ComboTable table_;
};

}  // namespace match3
