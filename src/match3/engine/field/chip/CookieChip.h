#pragma once
// The cookie: up to three levels, destroyed by its last hit; neither a match beside it nor a
// supercharge splash reaches it. Pooled.

#include "match3/engine/field/chip/LevelledChip.h"

namespace match3 {

class CookieChip final : public LevelledChip {
public:
    static CookieChip* Make(Field& field, int32_t level);
    // "level" (default 0); EngineExternalError "invalid_chip_level" outside its levels.
    static CookieChip* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<CookieChip>;
    }
    std::string getDescription() const override { return "cookie"; }
    std::string getID() const override { return "cookie"; }
    bool willRespondToNearMatch(const EngineColor*) const override { return false; }
    bool willRespondToSuperchargeSplash(int32_t) const override { return false; }

protected:
    int32_t destroyTime(const EngineConstants& constants) const override;
    void reportLevelLost(Field& field) override;
};

}  // namespace match3
