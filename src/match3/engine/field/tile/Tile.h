#pragma once
// The base of tiles: pieces lying under a cell's chip, one per tile layer (0 belt, 1 gum,
// 2 ice, 4 golden or grass, 5 road, 6 jam). It carries the stack link, the hit tags taken
// this turn, timed protection and the default answers the cell and the hit walk combine.
//
// Kinds come from their own free lists (PooledTile below), so the timer events a tile queues
// hold it by pool generation and never reach a disposed or reused tile.

#include <cstdint>
#include <string>

#include "match3/engine/event/PoolRef.h"
#include "match3/engine/field/PieceBase.h"
#include "utils/FreeList.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EngineCell;
class Field;
class HitQueue;
class HitSource;
class Match3Engine;
class SpecialGeneratorType;
class Tagged;
class TileEventID;

class Tile : public PieceBase {
public:
    static constexpr int32_t LayerBelt = 0;
    static constexpr int32_t LayerGum = 1;
    static constexpr int32_t LayerIce = 2;
    static constexpr int32_t LayerGrass = 4;
    static constexpr int32_t LayerGolden = 4;
    static constexpr int32_t LayerRoad = 5;
    static constexpr int32_t LayerJam = 6;

    static const TileEventID ProtectionEndID;

    // Fresh state for a tile taken from a pool; kinds call it first from their Make.
    void initializeTile(Field& field);
    // Clears the cell and the tags; kinds call the base, then go back to their pool. Does
    // not unlink the tile from a stack.
    virtual void dispose();
    virtual int32_t getLayer() const = 0;
    // Reads the pool generation of this tile's kind; none for a tile outside any pool.
    virtual BasePoolRef<Tile>::GenerationFn poolGeneration() const { return nullptr; }

    void protect(Field& field, int32_t time);
    void protectSpawn(Field& field, int32_t time);
    void applyTags(const Tagged* tags);
    // Binds the tile to a cell without a stack; "must not be in cell" when bound elsewhere.
    void putInto(EngineCell& target);
    void extractFromCell();
    virtual bool applyHit(HitQueue& hitQueue, EngineCell& cell, HitSource& hitSource);
    virtual void onTurnBegins(Field& field);
    virtual void onSyncToField(Field& field);
    virtual void onPreMove(Field&) {}
    virtual void processTick(int32_t, Field&, const TileEventID&) {}
    virtual int32_t countForGenerator(const SpecialGeneratorType&) const { return 0; }
    // extractFromCell, then dispose; no report.
    void destroy();
    // Raises "tile_doesnt_have_id" unless the kind has a saved id.
    virtual std::string getID() const;
    virtual void save(kestrel::IStore&) const {}
    virtual void read(Match3Engine&, kestrel::IRead&) {}
    virtual bool willAcceptJam() const { return false; }
    virtual bool acceptJam(Field&) { return false; }
    virtual bool willAcceptHit(Field& field, const HitSource& hitSource) const;
    // Raises "not implemented" unless the kind names itself.
    virtual std::string getDescription() const;
    virtual bool willHitPassThrough(Field&) const { return false; }
    virtual bool canActThrough(Field&) const { return false; }
    virtual bool canSeeThrough(Field&) const { return true; }
    virtual bool isTransparentForJam() const { return false; }
    virtual bool isCoveringFossil(Field&) const { return true; }
    virtual int32_t getLevels() const { return 0; }
    virtual int32_t willAcceptChocolate() const { return 2; }
    bool hasProtectionAt(int32_t timestamp) const { return protectionEndTimestamp_ > timestamp; }
    bool isProtectedAt(int32_t timestamp, const HitSource& hitSource) const;
    // Whether the tile is jam (the cell's jam source walk stops there with yes).
    virtual bool isJamTile() const { return false; }

    EngineCell* cell() const { return cell_; }

    Tile* next = nullptr;
    Tagged* tagged = nullptr;

private:
    friend class TileSet;

    EngineCell* cell_ = nullptr;
    int32_t protectionEndTimestamp_ = 0;
    bool protectionSpawn_ = false;
};

// The pool of one tile kind: Take hands out a tile of that kind, giveBack returns it after the
// base dispose, and the kind's events read its generation from this pool.
template <class Kind>
class PooledTile : public Tile {
public:
    static Kind* Take() { return kestrel::FreeList<Kind>::Shared().Take(); }
    BasePoolRef<Tile>::GenerationFn poolGeneration() const override {
        return &BasePoolRef<Tile>::GenerationOf<Kind>;
    }

protected:
    void giveBack() { kestrel::FreeList<Kind>::Shared().Give(static_cast<Kind*>(this)); }
};

}  // namespace match3
