#pragma once
// The magic chip that magic box shots leave on the board: a chip of one colour, the engine's
// magic colour, that matches, swaps and reshuffles like a plain chip of that colour and is
// counted by the "magicchip" goal when destroyed. Pooled.

#include "match3/engine/field/chip/Chip.h"

namespace match3 {

class MagicChip final : public Chip {
public:
    static MagicChip* Make(Field& field, const EngineColor* color);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<MagicChip>;
    }
    std::string getDescription() const override { return "magicchip"; }
    std::string getID() const override { return "magicchip"; }
    const ChipKind* getKind() const override;
    bool canReshuffle(bool) const override { return true; }
    // Its own colour and no other.
    bool willAcceptColor(const EngineColor* color) const override;
    bool needsColor() const override { return getColor() == nullptr; }
    // Chocolate may grow over it, at a lower priority than over a plain chip.
    int32_t willAcceptChocolate() const override { return 1; }
    // "color": the slot index of its colour.
    void save(kestrel::IStore& store) const override;
    // Raises EngineExternalError "invalid_chip_color" for an index outside 0 to 7.
    void read(Match3Engine& engine, kestrel::IRead& read) override;
};

}  // namespace match3
