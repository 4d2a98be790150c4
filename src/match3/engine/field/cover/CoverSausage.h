#pragma once
// A sausage link: a one-cell cover pointing to one straight side, towards the dog that eats
// its chain. Links pointing left or right lie on the horizontal sausage layer, the others on
// the vertical one, so a cell may hold one of each. A hit on a link of a chain that ends at a
// dog schedules a bite of that dog; at each bite the far link of the chain is eaten and the
// hit tags move one link closer to the dog. Saved as "sausage" with its "side".

#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverEventID.h"

namespace match3 {

class CoverDog;
class Side;

class CoverSausage : public PooledCover<CoverSausage> {
public:
    static constexpr const char* ID = "sausage";
    // Raised for a side that is not one of the four straight sides (or none).
    static constexpr const char* InvalidSide = "invalid_sausage_side";

    static const CoverEventID MoveHitID;
    static const CoverEventID DoDestroyID;

    // The side must be straight; anything else raises InvalidSide (external: levels and
    // snapshots name it).
    static CoverSausage* Make(Field& field, const Side* side);
    // "side" of the archive's current object.
    static CoverSausage* Read(Field& field, kestrel::IRead& archive);

    // The link on the sausage layer of the side's direction at the position when it points
    // exactly to that side; only in an active cell when requireActive.
    static CoverSausage* FindSausageAt(Field& field, int32_t row, int32_t column, const Side& side,
                                       bool requireActive);
    // The dog of the cell at the position; only in an active cell when requireActive.
    static CoverDog* FindDogAt(Field& field, int32_t row, int32_t column, bool requireActive);

    void dispose() override;
    int32_t getLayer() const override;
    void queueEraseOnSpawn(IWaveGenerator& waves) override;
    std::string getID() const override { return ID; }
    std::string getDescription() const override { return "sausage"; }
    void save(kestrel::IStore& store) const override;

    bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource) override;
    void processTick(int32_t timestamp, Field& field, const CoverEventID& id) override;
    bool willAcceptHit(Field& field, const HitSource& hitSource) const override;
    bool willRespondToNearMatch(Field&, const EngineColor*) const override { return true; }
    bool willRespondToSuperchargeSplash(Field&) const override { return true; }
    bool isBlocker() const override { return true; }
    int32_t getLevels(Field& field) const override;
    bool is_multipiece() const override { return true; }
    // A wave takes links out one by one.
    bool isSolidMultipiece() const override { return false; }
    bool isMainPiece() const override { return false; }
    // The link, the links behind it (away from the dog), the links before it and the dog.
    void enumerate_pieces(Field& field, std::vector<Cover*>& out) override;
    bool isMultipieceCoveredBy(const Cover* cover) const override;
    void onSpreadHitMultipiece(Field& field, HitSource& hitSource) override;

    // Tags every piece of the chain with the hit's tag, or only this link for a hit that
    // tags pieces separately.
    void applyTag(Field& field, const HitSource& hitSource);
    // Drops this link's tags and takes over those of the given link, which is left with none.
    void moveTagsFrom(CoverSausage& link);
    // At half the feed time the tags of the link behind move onto this one.
    void startMove(Field& field, CoverSausage& behind, int32_t feedTime);
    // This link is eaten: it goes at half the feed time and decays at the feeding's start
    // plus the sausage destroy time.
    void startDestroy(Field& field, int32_t feedTime);

    const Side* side = nullptr;
    bool removing = false;
    int32_t destroyTick = 0;

private:
    PoolRef<CoverSausage> behind_;
};

}  // namespace match3
