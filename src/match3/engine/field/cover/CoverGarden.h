#pragma once
// One patch of a garden. Patches of one group number form a garden; a hit picks the patch's
// flower, and once every patch of a connected group has lost its flower and nothing lies on
// any of them, the whole group is collected together, the patches leaving along the
// configured delay ramp. Saved as "garden".

#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/field/cover/Cover.h"

namespace match3 {

class CoverGarden : public PooledCover<CoverGarden> {
public:
    static constexpr const char* ID = "garden";

    static CoverGarden* Make(Field& field, int32_t group, bool flower);
    // "group" and "flower" of the archive's current object.
    static CoverGarden* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override { return ID; }
    void save(kestrel::IStore& store) const override;

    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool willAcceptHit(Field& field, const HitSource& hitSource) const override;
    bool isBlocker() const override { return true; }
    bool canSeeThrough(Field&) const override { return false; }
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return true; }
    bool willRespondToSuperchargeSplash(Field&) const override { return true; }
    int32_t getLevels(Field&) const override { return flower ? 1 : 0; }
    void validate(Field& field) override;
    const void* gardenGroup() const override { return groupKey; }
    bool isIndestructibleOnTop() const override { return true; }

    // The group walk from this patch, in the order right, bottom, left, top through active
    // cells holding patches of the same group. With checks it fails at the first patch that
    // has a cover above it, is protected now or still carries its flower. The patches met are
    // left in walk(); clearWalk() forgets them.
    bool walkGroup(Field& field, bool checks);
    static const std::vector<CoverGarden*>& walk() { return walk_; }
    static void clearWalk();
    // Collects the group when every patch of it is ready.
    void tryCollect(Field& field);

    int32_t group = 0;
    bool flower = true;
    bool walked = false;

private:
    // The same address for every patch of one group number.
    const void* groupKey = nullptr;
    static std::vector<CoverGarden*> walk_;
};

}  // namespace match3
