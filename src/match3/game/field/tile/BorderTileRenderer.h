#pragma once
// The autotiling network of one kind of border plate. It keeps a node at every grid corner
// that a plate segment ends at (corner (row, column) is the top-left corner of cell (row,
// column)), filed by the corner's spiral index; each plate acquires the two corners of its
// border and registers on each the side its segment leaves by. At every corner the network's
// piece is the one chosen by the neighbouring corners whose requests point at it.
//
// What is built is the network's bookkeeping: the nodes, their references and their requests.
// Nothing of it is drawn yet: neither the corner pieces of the network nor the stand-alone
// piece of an isolated plate, which will both come from the plate kind's tileset.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace kestrel {
class Render2D;
}

namespace match3 {

class BorderTileNode;
class Side;

class BorderTileRenderer {
public:
    // The sort layer the network of this kind is drawn at.
    explicit BorderTileRenderer(int32_t sortLayer) : sortLayer_(sortLayer) {}
    // Gives the nodes still filed back to their pool.
    ~BorderTileRenderer();
    BorderTileRenderer(const BorderTileRenderer&) = delete;
    BorderTileRenderer& operator=(const BorderTileRenderer&) = delete;

    // The corner's node with one more reference, made and filed when there is none. A corner
    // outside the spiral index's range raises its RangeError.
    BorderTileNode& acquireNode(int32_t row, int32_t column);
    // Drops one reference of the node filed at the corner, and unfiles and disposes it when
    // none remains. A node that is not the one filed there raises "bad_tiling".
    void releaseNode(int32_t row, int32_t column, BorderTileNode* node);
    // The corner's node; null when no plate uses the corner.
    const BorderTileNode* findNode(int32_t row, int32_t column) const;
    size_t nodeCount() const { return nodes_.size(); }
    int32_t sortLayer() const { return sortLayer_; }

    // The stand-alone piece of one border on `side`, around the current origin (the middle of
    // the border): the two corner pieces of that border joined only to each other. Not drawn
    // yet (see above).
    void renderIsolatedTile(kestrel::Render2D& render, const Side& side) const;

private:
    int32_t sortLayer_;
    // Looked up only, never walked in an order that matters.
    std::unordered_map<int32_t, BorderTileNode*> nodes_;
};

}  // namespace match3
