#pragma once
// A mundane chip with an engine colour: the base of the plain chip and of the coloured bonus
// chips.

#include "match3/engine/field/chip/MundaneChip.h"

namespace match3 {

class ColorChip : public MundaneChip {
public:
    // Sets the colour; the chip itself, for chaining.
    ColorChip* withColor(const EngineColor* c) {
        setColor(c);
        return this;
    }
    bool isBadGuy() const override { return false; }
    // Only the six exact colours.
    bool willAcceptColor(const EngineColor* c) const override;
    void colorize(const EngineColor* c) override { withColor(c); }
    bool needsColor() const override { return getColor() == nullptr; }
    // The mundane keys, then "color": the slot index (7 for a chip without a colour).
    void save(kestrel::IStore& store) const override;
    // Raises EngineExternalError "invalid_chip_color" for an index outside 0 to 7.
    void read(Match3Engine& engine, kestrel::IRead& read) override;

protected:
    void initialize(Field& field) override;
};

}  // namespace match3
