#pragma once
// A magnet: a one-cell cover facing one straight side. Every hit it accepts is one step of
// fuel; it then advances along the tracks ahead, one cell per step, eating each track it
// passes and turning with the track's other end. A track with something over it is bumped
// (hit) instead. Two idle magnets facing each other in neighbouring cells, nothing over
// either, are collected together. Saved as "magnet" with its "side"; fuel and the moving and
// collecting states are not saved.

#include <cstdint>
#include <string>

#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"

namespace match3 {

class CoverTrack;
class Side;

class CoverMagnet : public PooledCover<CoverMagnet> {
public:
    static constexpr const char* ID = "magnet";
    static constexpr const char* InvalidSide = "invalid_magnet_side";

    static const CoverEventID TryAdvanceID;
    static const CoverEventID TryHitID;
    static const CoverEventID ChangeCellID;

    // Raises InvalidSide for a side that is not straight.
    static CoverMagnet* Make(Field& field, const Side* side);
    static CoverMagnet* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override { return "magnet"; }
    void save(kestrel::IStore& store) const override;

    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return true; }
    bool willRespondToSuperchargeSplash(Field&) const override { return true; }
    bool isBlocker() const override { return true; }
    // The track cells ahead up to the end of the path, a facing magnet or the magnet's own
    // cell again.
    int32_t getLevels(Field& field) const override;
    void validateNeighbours(Field& field) override;
    bool isOvertargetedBy(Field& field, const TargetCount& countTargeted) const override;

    bool isMoving() const { return moving; }
    bool isCollecting() const { return collecting; }
    // The facing magnet the last level count ran into (shared by all magnets).
    static CoverMagnet* LastFacing() { return facing_; }

    const Side* side = nullptr;
    int32_t fuel = 0;

private:
    void tryAdvance(Field& field);
    void tryHit(Field& field);
    void changeCell(Field& field);
    void stop(Field& field);

    bool moving = false;
    bool collecting = false;
    EngineCell* targetCell = nullptr;
    static CoverMagnet* facing_;
};

// A track: a one-cell cover whose two ends open to two straight sides. It takes no hits and
// stops them; only a magnet moving onto it destroys it. Saved as "track" with "side1" and
// "side2".
class CoverTrack : public PooledCover<CoverTrack> {
public:
    static constexpr const char* ID = "track";
    static constexpr const char* InvalidSide = "invalid_track_side";

    // Raises InvalidSide when either side is not straight.
    static CoverTrack* Make(Field& field, const Side* side1, const Side* side2);
    static CoverTrack* Read(Field& field, kestrel::IRead& archive);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override { return "track"; }
    void save(kestrel::IStore& store) const override;

    bool applyHit(HitQueue&, EngineCell&, HitSource&) override { return false; }
    bool willAcceptHit(Field&, const HitSource&) const override { return false; }
    bool isBlocker() const override { return true; }
    // Whether one end opens to the side.
    bool opensTo(const Side& side) const { return side1 == &side || side2 == &side; }

    const Side* side1 = nullptr;
    const Side* side2 = nullptr;
};

}  // namespace match3
