#pragma once
// The joined line of one kind of border plate, drawn as one view. It keeps a node at every
// grid corner that a plate segment ends at (corner (row, column) is the top-left corner of
// cell (row, column)), filed by the corner's spiral index; each plate acquires the two corners
// of its border and registers on each the side its segment leaves by. At every corner the
// piece drawn is the tileset's base tile (elevation 0, variant 0) of the mask read from the
// far ends of the edges meeting there: 1 when the corner to the left has a request on Right,
// 2 the corner to the right on Left, 4 the corner above on Bottom, 8 the corner below on Top.
// Corners are drawn in ascending spiral order; a mask without a picture draws nothing.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/view/ObjectView.h"

namespace match3 {

class BorderTileNode;
class Side;
class TilesetResources;

class BorderTileRenderer : public ObjectView {
public:
    // The field gives CellSize (the default one without a field); the tileset must outlive
    // the renderer.
    BorderTileRenderer(GameField* field, int32_t sortLayer, const TilesetResources& tileset);
    // Gives the nodes still filed back to their pool.
    ~BorderTileRenderer() override;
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
    const TilesetResources& tileset() const { return *tileset_; }

    // Every corner in field coordinates; the view's own matrix is not applied.
    void render(GameField* field, kestrel::Render2D& render) override;
    // The two end pieces of one border alone, around the current origin (the middle of the
    // border): Right (a vertical border) mask 8 at its upper end and 4 at its lower end,
    // Bottom (a horizontal border) 2 at its left end and 1 at its right end. Any other side
    // raises "invalid tile side".
    void renderIsolatedTile(kestrel::Render2D& render, const Side& side);

    // The mask drawn at corner (row, column).
    int32_t cornerMask(int32_t row, int32_t column) const;
    // What the last render or renderIsolatedTile drew, in order.
    const std::vector<TileDraw>& lastDraws() const { return draws_; }

private:
    double cellSize() const;
    void drawAt(int32_t mask, double x, double y);
    void flush(kestrel::Render2D& render);
    // Requests on `side` of the node at the corner; 0 without one.
    int32_t requestsAt(int32_t row, int32_t column, const Side& side) const;

    GameField* field_;
    const TilesetResources* tileset_;
    // Looked up only; the draw walks the sorted keys.
    std::unordered_map<int32_t, BorderTileNode*> nodes_;
    std::vector<int32_t> keys_;
    bool keysValid_ = false;
    std::vector<TileDraw> draws_;
};

}  // namespace match3
