#pragma once
// The base of covers: pieces stacked on a cell above its chip, one per layer. It carries the
// stack link, the destroy-and-decay protocol, timed protection, the hit tags taken this turn,
// the captures that follow the cover, and the default answer to every question the engine
// asks a cover; a kind overrides what differs.
//
// Kinds come from their own free lists (PooledCover below), so the timer events a cover
// queues hold it by pool generation and never reach a disposed or reused cover.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/PieceBase.h"
#include "utils/FreeList.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class CoverCaptureNode;
class CoverEventID;
class EngineCell;
class EngineColor;
class Field;
class HitQueue;
class HitSource;
class ICoverCapture;
class IWaveGenerator;
class Match3Engine;
class Tagged;

class Cover : public PieceBase {
public:
    static const CoverEventID ProtectionEndID;
    static const CoverEventID DestroyID;

    // Fresh state for a cover taken from a pool; kinds call it first from their initialiser.
    void initializeCover(Field& field);
    // Tells the captures, head first, that the cover left the field, drops them and clears
    // the cell and the tags. Kinds call the base, then go back to their pool.
    virtual void dispose();
    // The layer of the stack it occupies; the lowest layer lies on top.
    virtual int32_t getLayer() const = 0;
    // Reads the pool generation of this cover's kind; none for a cover outside any pool.
    virtual BasePoolRef<Cover>::GenerationFn poolGeneration() const { return nullptr; }

    void removeCapture(ICoverCapture* capture);
    void addCapture(ICoverCapture* capture);

    virtual bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource);
    virtual void processTick(int32_t timestamp, Field& field, const CoverEventID& id);
    void protect(Field& field, int32_t time);
    void protectAll(Field& field, int32_t time);
    void protectSpawn(Field& field, int32_t time);
    void destroyInstantly(Field& field);
    virtual void queueEraseOnSpawn(IWaveGenerator&) {}
    void destroy(Field& field, int32_t delay);
    void putInto(Field& field, EngineCell& target);
    void extractFromCell(Field& field);

    virtual bool isHoldingChip() const { return true; }
    virtual bool canActThrough(Field&) const { return false; }
    virtual bool willHitPassThrough(Field&) const { return false; }
    virtual bool willAcceptHit(Field& field, const HitSource& hitSource) const;
    virtual bool willRespondToNearMatch(Field&, const EngineColor*) const { return false; }
    virtual bool willDisarmArrow(Field&) const { return false; }
    bool hasProtectionAt(int32_t timestamp) const { return protectionEndTimestamp > timestamp; }
    bool isProtectedAt(int32_t timestamp, const HitSource& hitSource) const;
    virtual void onTurnBegins(Field& field);
    virtual void onSyncToField(Field& field);
    virtual void onPreMove(Field&) {}
    virtual void read(Match3Engine&, kestrel::IRead&) {}
    virtual void save(kestrel::IStore&) const {}
    bool isDestroyed() const { return destroyTimestamp >= 0; }
    int32_t getDestroyTimestamp() const { return destroyTimestamp; }
    // Raises "no_cover_id" unless the kind has a saved id.
    virtual std::string getID() const;
    virtual bool isBlocker() const { return false; }
    virtual bool doesAllowSpecialGeneration() const { return true; }
    virtual bool isTransparentForJam() const { return false; }
    virtual int32_t getLevels(Field&) const { return 1; }
    virtual void preHit(HitQueue&, EngineCell&, HitSource&) {}
    // Raises "no description for <class>" unless the kind names itself.
    virtual std::string getDescription() const;
    virtual bool willRespondToSuperchargeSplash(Field&) const { return false; }
    virtual bool canSeeThrough(Field&) const { return true; }
    virtual bool isAttachable() const { return false; }
    virtual bool doesBlockGrass(Field&) const { return false; }
    virtual bool is_multipiece() const { return false; }
    virtual bool isSolidMultipiece() const { return is_multipiece(); }
    virtual bool isMainPiece() const { return true; }
    // Appends every piece of the object, itself included (multi-cell kinds).
    virtual void enumerate_pieces(Field&, std::vector<Cover*>&) {}
    virtual bool doesBlockGum(Field&) const { return false; }
    virtual bool canGrowGrassThrough(Field&) const { return true; }
    virtual void validate(Field&) {}
    virtual void validateNeighbours(Field&) {}
    virtual bool isMultipieceCoveredBy(const Cover*) const { return true; }
    virtual bool isOvertargeted(Field& field, int32_t countTargeted) const {
        return getLevels(field) <= countTargeted;
    }
    // The missiles already aimed at a cell, as the missile search counts them.
    using TargetCount = std::function<int32_t(const EngineCell*)>;
    // The search's question with its counting function: kinds whose levels lie in other cells
    // than their own answer here; the others answer for the count of their own cell.
    virtual bool isOvertargetedBy(Field& field, const TargetCount& countTargeted) const {
        return isOvertargeted(field, countTargeted(cell));
    }
    virtual void onSpreadHitMultipiece(Field&, HitSource&) {}
    virtual void onAfterAddedToField(Field&) {}
    virtual void onBeforeRemovedFromField(Field&) {}
    virtual void onBecomesActive(Field&) {}
    virtual void onBecomesInactive(Field&) {}
    virtual bool willTakeNeighborHit(Field&, const HitSource&) const { return false; }
    virtual void onTargetedByMissile(Field&, int32_t) {}
    // A bank cover (fed by hit chests) answers true, and whether it takes a feed now.
    virtual bool isBank() const { return false; }
    // What the missile search asks of the special covers; each kind answers for itself. A hit
    // chest answers true to isChest; a receiver names the spread it collects; a garden piece
    // names its garden (an identity shared by the pieces of one garden); a cover whose goal
    // value runs out with time answers true to isTimeSensitive for its levels.
    static constexpr int32_t ReceiverNone = -1;
    static constexpr int32_t ReceiverEnergycube = 0;
    static constexpr int32_t ReceiverJam = 1;
    virtual bool isChest() const { return false; }
    virtual int32_t receiverType() const { return ReceiverNone; }
    virtual const void* gardenGroup() const { return nullptr; }
    virtual bool isTimeSensitive(int32_t) const { return false; }
    // An aquarium whose fish never run out answers true.
    virtual bool isInfiniteAquarium() const { return false; }
    virtual bool willFeed(Field&) const { return false; }
    // The garden cover and the padlock cover keep what lies below them out of reach.
    virtual bool isIndestructibleOnTop() const { return false; }
    // The field's once-a-turn steps: the jewel manager asks the covers on the jewel layer to
    // change colour, the blooplet manager asks those on the blooplet layer to grow back.
    virtual void toggleColor(Field&) {}
    virtual void sleep(Field&) {}

    EngineCell* cell = nullptr;
    int32_t destroyTimestamp = -1;
    int32_t protectionEndTimestamp = 0;
    bool protectionSpawn = false;
    int32_t decayTimestamp = 0;
    CoverCaptureNode* captureNode = nullptr;
    bool added_to_score = false;
    Tagged* tagged = nullptr;
    Cover* next = nullptr;

protected:
    // For moving kinds: tells every capture that the cover changes cell.
    void onChangesCell(Field& field, EngineCell* fromCell, EngineCell* toCell);
    void queueTick(Field& field, int32_t timestamp, const CoverEventID& id);
    std::string className() const;
};

// The pool of one cover kind: Take hands out a cover of that kind, giveBack returns it after
// the base dispose, and the kind's events read its generation from this pool.
template <class Kind>
class PooledCover : public Cover {
public:
    static Kind* Take() { return kestrel::FreeList<Kind>::Shared().Take(); }
    BasePoolRef<Cover>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Cover>::GenerationOf<Kind>;
    }

protected:
    void giveBack() { kestrel::FreeList<Kind>::Shared().Give(static_cast<Kind*>(this)); }
};

}  // namespace match3
