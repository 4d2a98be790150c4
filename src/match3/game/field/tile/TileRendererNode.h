#pragma once
// One cell of a tile renderer's grid: its references (one per holder, counted by the
// renderer's acquireTile and releaseTile), the tiled objects attached in the cell and the
// count of tile requests; the cell's tile is in the grid while that count is above 0. Pooled;
// the renderer makes and forgets nodes, objects only acquire and release them.

#include <cstdint>
#include <vector>

#include "match3/game/field/tile/TileNodeInfo.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class ITiledObject;
class TileRenderer;

class TileRendererNode {
public:
    // A node from the pool with no reference, no object and no request.
    static TileRendererNode* Make(TileRenderer& owner, int32_t row, int32_t column,
                                  const TileNodeInfo& info);
    // Back to the pool; a second dispose is refused.
    void dispose();

    // Attaches the object (once), with a tile request when asked, and takes one more
    // reference through the owner's acquireTile.
    void acquire(ITiledObject& object, bool withRequest);
    // Withdraws the request when asked, unregisters the object and gives one reference back
    // through the owner's releaseTile (the node may be gone afterwards). Refused
    // ("bad_tiling") for an object not attached here, so nothing is counted twice.
    void release(ITiledObject& object, bool withRequest);
    void addTileRequest();
    // Refused ("bad_tiling") without a request, so the count never goes negative.
    void removeTileRequest();
    // The highest getLevel among the registered objects whose tile status is on; 0 if none.
    int32_t getMaxLevel() const;

    void addRef() { ++refs_; }
    // True when no reference remains.
    bool removeRef() { return --refs_ <= 0; }

    int32_t row() const { return row_; }
    int32_t column() const { return column_; }
    int32_t refCount() const { return refs_; }
    int32_t tileRequests() const { return requests_; }
    bool hasTile() const { return requests_ > 0; }
    const TileNodeInfo& info() const { return info_; }
    const std::vector<ITiledObject*>& objects() const { return objects_; }
    TileRenderer* owner() const { return owner_; }

private:
    friend class kestrel::FreeList<TileRendererNode>;
    TileRendererNode() = default;
    ~TileRendererNode() = default;

    TileRenderer* owner_ = nullptr;
    int32_t row_ = 0;
    int32_t column_ = 0;
    int32_t refs_ = 0;
    int32_t requests_ = 0;
    TileNodeInfo info_;
    std::vector<ITiledObject*> objects_;
};

}  // namespace match3
