#pragma once
// The wafer: up to five levels, destroyed by its last hit. Pooled.

#include "match3/engine/field/chip/LevelledChip.h"

namespace match3 {

class WaferChip final : public LevelledChip {
public:
    static WaferChip* Make(Field& field, int32_t level);
    // "level" (default 0); EngineExternalError "invalid_chip_level" outside its levels.
    static WaferChip* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<WaferChip>;
    }
    std::string getDescription() const override { return "wafer"; }
    std::string getID() const override { return "multistone"; }

protected:
    int32_t destroyTime(const EngineConstants& constants) const override;
    void reportLevelLost(Field& field) override;
};

}  // namespace match3
