#pragma once
// The autotiling network of one cell tileset (lava, leaf, garden groups, golden, grass, jam,
// ice, energy cube, butterflies): one node per cell that some object of the kind occupies,
// filed by the cell's spiral index. Objects hold references on their cell's node (acquireTile,
// releaseTile) and, while their tile status is on, a tile request on it.
//
// What is built is the network's bookkeeping: the nodes, their references, their objects and
// their requests. Nothing of it is drawn yet: the pieces of the network come from the tileset
// with the tileset drawing.
// Issue 62 builds the rest.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace match3 {

class TileRendererNode;
class TilesetResources;

class TileRenderer {
public:
    // The tileset drawn and the sort layer the network of this kind is drawn at. The tileset
    // must outlive the renderer.
    TileRenderer(int32_t sortLayer, const TilesetResources& tileset)
        : sortLayer_(sortLayer), tileset_(&tileset) {}
    // Gives the nodes still filed back to their pool.
    ~TileRenderer();
    TileRenderer(const TileRenderer&) = delete;
    TileRenderer& operator=(const TileRenderer&) = delete;

    // The cell's node with one more reference, made and filed when there is none. A cell
    // outside the spiral index's range raises its RangeError.
    TileRendererNode& acquireTile(int32_t row, int32_t column);
    // Drops one reference of the node filed at the cell, and unfiles and disposes it when none
    // remains. A node that is not the one filed there raises "bad_tiling".
    void releaseTile(int32_t row, int32_t column, TileRendererNode* node);
    // The cell's node; null when no object uses the cell.
    TileRendererNode* getTile(int32_t row, int32_t column) const;
    size_t nodeCount() const { return nodes_.size(); }

    int32_t sortLayer() const { return sortLayer_; }
    const TilesetResources& tileset() const { return *tileset_; }
    // Bumped whenever what the network draws may have changed (a node made or forgotten, a
    // cell's tile switched on or off).
    uint32_t revision() const { return revision_; }
    void invalidate() { ++revision_; }

private:
    int32_t sortLayer_;
    const TilesetResources* tileset_;
    uint32_t revision_ = 0;
    // Looked up only, never walked in an order that matters.
    std::unordered_map<int32_t, TileRendererNode*> nodes_;
};

}  // namespace match3
