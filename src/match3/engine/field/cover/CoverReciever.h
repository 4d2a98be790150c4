#pragma once
// A receiver: a blocker that takes no hits and waits for jam (type 1) or an energy cube
// (type 0) in its own cell below it or in an open neighbour. Then it activates, becomes
// transparent for jam, and after RecieverSpreadJamDelay puts its content into its own cell,
// counts for its goal and is destroyed. Saved as "reciever" with its "type".

#include <array>
#include <cstdint>
#include <string>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"

namespace match3 {

class CoverReciever : public PooledCover<CoverReciever> {
public:
    static constexpr int32_t TYPE_ENERGYCUBE = 0;
    static constexpr int32_t TYPE_JAM = 1;
    static constexpr const char* ID = "reciever";
    static const CoverEventID SpreadJamID;
    static const CoverEventID SpreadEnergyCubeID;
    // Above, below, left, right: the order the neighbours are looked at.
    static constexpr std::array<std::array<int32_t, 2>, 4> NeighbourOffsets{
        {{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};

    // A type other than TYPE_ENERGYCUBE and TYPE_JAM raises the external error
    // "invalid_reciever_type".
    static CoverReciever* Make(Field& field, int32_t type);
    // "type" of the archive's current object (0 when absent).
    static CoverReciever* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    void save(kestrel::IStore& store) const override;
    std::string getDescription() const override;

    bool applyHit(HitQueue&, EngineCell&, HitSource&) override { return false; }
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool canActThrough(Field&) const override { return false; }
    bool willAcceptHit(Field&, const HitSource&) const override { return false; }
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return false; }
    bool isBlocker() const override { return !isDestroyed(); }
    bool isTransparentForJam() const override { return activated; }
    bool willRespondToSuperchargeSplash(Field&) const override { return false; }
    bool canSeeThrough(Field&) const override { return true; }
    void validateNeighbours(Field& field) override;
    int32_t receiverType() const override { return type; }

    bool isActivated() const { return activated; }
    // Puts an energy cube into its own cell (when the cell takes one).
    void spreadEnergyCube(Field& field);

    int32_t type = TYPE_JAM;

private:
    // Whether the cell shows active content of the receiver's kind; `below` is the first
    // cover that may lie over it (for the receiver's own cell, the cover below it).
    bool holdsContent(const EngineCell& cell, const Cover* below) const;
    void activate(Field& field);

    bool activated = false;
};

}  // namespace match3
