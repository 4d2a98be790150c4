#pragma once
// The water fish: a coloured chip that plays like a plain regular chip and, when destroyed,
// raises the board's liquid by one step, once. Special generators of the water-fish type
// count it. Pooled.

#include "match3/engine/field/chip/Chip.h"

namespace match3 {

class EngineChipWaterFish final : public Chip {
public:
    static EngineChipWaterFish* Make(Field& field);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<EngineChipWaterFish>;
    }
    std::string getDescription() const override { return "waterfish"; }
    std::string getID() const override { return "waterfish"; }
    bool isWaterFish() const override { return true; }
    const ChipKind* getKind() const override;
    void colorize(const EngineColor* c) override { setColor(c); }
    bool needsColor() const override { return getColor() == nullptr; }
    // Only the six exact colours.
    bool willAcceptColor(const EngineColor* c) const override;
    bool canSwap() const override { return true; }
    int32_t willAcceptChocolate() const override { return 1; }
    bool canReshuffle(bool weak) const override { return weak; }
    int32_t countForGenerator(const SpecialGeneratorType& type) const override;
    // "color"; whether it already raised the liquid is not kept.
    void save(kestrel::IStore& store) const override;
    void read(Match3Engine& engine, kestrel::IRead& read) override;

    bool spreadLiquid = false;

protected:
    void onProc(Field& field) override;
};

}  // namespace match3
