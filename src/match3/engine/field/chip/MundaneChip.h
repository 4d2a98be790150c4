#pragma once
// A chip that can carry a fish. Fishy chips count for the fish and bubble goals and, in
// levels with the bubbles override, raise the liquid once when they proc.

#include "match3/engine/field/chip/Chip.h"

namespace match3 {

class MundaneChip : public Chip {
public:
    // Marks the chip as carrying a fish; the chip itself, for chaining.
    MundaneChip* makeFishy() {
        fishy = true;
        return this;
    }
    // "fishy" true, only when set.
    void save(kestrel::IStore& store) const override;
    void read(Match3Engine& engine, kestrel::IRead& read) override;

    bool fishy = false;
    bool spreadLiquid = false;

protected:
    void initialize(Field& field) override;
    void onProc(Field& field) override;
};

}  // namespace match3
