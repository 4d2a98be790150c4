#pragma once
// One cover class for the simple blockers: bounds, honey, chocolate, stone, hot lava, frozen,
// the two fizz kinds, the two volcanoes, gum, statue, aquarium and leaf. The type index picks
// the kind; every answer and hit rule follows from it and from the layers left. Most kinds
// lose a layer per hit and go after the last; a fizz explodes after its last hit; an aquarium
// turns hits into timed fish catches; volcanoes take no hits at all. Saved as "bound".

#include <cstdint>
#include <string>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"

namespace match3 {

class CoverBound : public PooledCover<CoverBound> {
public:
    static constexpr int32_t TYPE_BOUND = 0;
    static constexpr int32_t TYPE_HONEY = 1;
    static constexpr int32_t TYPE_CHOCOLATE = 2;
    static constexpr int32_t TYPE_STONE = 3;
    static constexpr int32_t TYPE_HOTLAVA = 4;
    static constexpr int32_t TYPE_FROZEN = 5;
    static constexpr int32_t TYPE_FIZZPURPLE = 6;
    static constexpr int32_t TYPE_FIZZBLUE = 7;
    static constexpr int32_t TYPE_VOLCANO = 8;
    static constexpr int32_t TYPE_HOTVOLCANO = 9;
    static constexpr int32_t TYPE_GUM = 10;
    static constexpr int32_t TYPE_STATUE = 11;
    static constexpr int32_t TYPE_AQUARIUM = 12;
    static constexpr int32_t TYPE_LEAF = 13;
    static constexpr int32_t TypeCount = 14;
    static constexpr int32_t InfiniteFishLevels = 30;

    static constexpr const char* ID = "bound";

    // Both fizz kinds explode through this id.
    static const CoverEventID FizzPurpleExplosionID;
    static const CoverEventID AquariumHitID;
    static const CoverEventID AquariumDestroyID;

    // A type outside 0 to 13 raises "invalid_cover_bound_type" (external: it comes from
    // levels and snapshots); a negative level reads as 0.
    static CoverBound* Make(Field& field, int32_t type, int32_t level, bool bee);
    // "type", "level" and "bee" of the archive's current object.
    static CoverBound* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    void save(kestrel::IStore& store) const override;
    std::string getDescription() const override;

    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    void preHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    bool willAcceptHit(Field& field, const HitSource& hitSource) const override;

    bool isHoldingChip() const override { return type != TYPE_LEAF; }
    bool canActThrough(Field&) const override;
    bool canSeeThrough(Field&) const override;
    bool isBlocker() const override;
    bool isAttachable() const override { return type == TYPE_FROZEN; }
    bool isTransparentForJam() const override { return exploding; }
    int32_t getLevels(Field&) const override;
    bool willRespondToNearMatch(Field& field, const EngineColor* color) const override;
    bool willTakeNeighborHit(Field& field, const HitSource& hitSource) const override;
    bool willRespondToSuperchargeSplash(Field&) const override;
    bool willDisarmArrow(Field& field) const override;
    bool doesBlockGrass(Field&) const override;
    bool doesBlockGum(Field&) const override;
    void onSyncToField(Field& field) override;
    void onPreMove(Field& field) override;

    bool isFizz() const { return type == TYPE_FIZZPURPLE || type == TYPE_FIZZBLUE; }
    bool isVolcano() const { return type == TYPE_VOLCANO || type == TYPE_HOTVOLCANO; }
    bool isActivated() const { return activated; }
    bool isExploding() const { return exploding; }
    int32_t getNextAquariumHit() const { return nextAquariumHit; }

    bool isInfiniteAquarium() const override { return type == TYPE_AQUARIUM && infiniteFish; }

    int32_t type = TYPE_BOUND;
    int32_t level = 0;
    bool bee = false;
    bool marked = false;
    bool infiniteFish = false;

private:
    // Takes the cover's last layer: goal event, then the kind's way of leaving.
    void takeLastLayer(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource);
    void explode(Field& field);
    void catchFish(Field& field, int32_t timestamp);

    bool activated = false;
    bool exploding = false;
    int32_t disarmTimestamp = -1;
    int32_t nextAquariumHit = 0;
};

}  // namespace match3
