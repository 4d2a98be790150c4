#pragma once
// The grass ball: one or two levels; its last hit makes it convert one tick after it has
// landed, growing gold tiles (normal: level 0, double: level 1) or grass tiles (pink) in the
// active cells of the 3x3 block around it. It ignores hits while it converts. Pooled.

#include "match3/engine/field/chip/LevelledChip.h"

namespace match3 {

class GrassBallChip final : public LevelledChip {
public:
    static constexpr int32_t TYPE_NORMAL = 0;
    static constexpr int32_t TYPE_DOUBLE = 1;
    static constexpr int32_t TYPE_PINK = 2;
    static const ChipEventID ConvertID;

    static GrassBallChip* Make(Field& field, int32_t type, int32_t level);
    // "level" and "type" (defaults 0); "invalid_chip_level" outside their ranges.
    static GrassBallChip* Read(Field& field, kestrel::IRead& read);

    void dispose() override;
    BasePoolRef<Chip>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Chip>::GenerationOf<GrassBallChip>;
    }
    std::string getDescription() const override { return "grassball"; }
    std::string getID() const override { return "grassball"; }
    // "level", then "type".
    void save(kestrel::IStore& store) const override;
    void processTick(int32_t timestamp, Field& field, const ChipEventID& id) override;

    int32_t type = TYPE_NORMAL;
    bool converting = false;

protected:
    bool refusesHits() const override { return converting; }
    int32_t destroyTime(const EngineConstants& constants) const override;
    void reportLevelLost(Field& field) override;
    void finishLastHit(HitQueue& hitQueue, HitSource& hitSource) override;

private:
    void convert(Field& field);
};

}  // namespace match3
