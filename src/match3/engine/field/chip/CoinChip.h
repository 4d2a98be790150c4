#pragma once
// The coin: one level, destroyed by the first hit it takes. Pooled.

#include "match3/engine/field/chip/LevelledChip.h"

namespace match3 {

class CoinChip final : public LevelledChip {
public:
    static CoinChip* Make(Field& field);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<CoinChip>;
    }
    std::string getDescription() const override { return "coin"; }
    std::string getID() const override { return "coin"; }
    int32_t getSpecialGenPriority(const SpecialGeneratorType&) const override { return 0; }
    // No keys: a coin's level is always 0.
    void save(kestrel::IStore&) const override {}

protected:
    int32_t destroyTime(const EngineConstants& constants) const override;
    void reportLevelLost(Field&) override {}
};

}  // namespace match3
