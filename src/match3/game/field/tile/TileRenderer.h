#pragma once
// The autotiled surface of one cell tileset (lava, leaf, garden groups, golden, grass, jam,
// ice and its highlights, energy cube, butterflies), drawn as one view. One node per cell that
// some object of the kind occupies, filed by the cell's spiral index; objects hold references
// on their cell's node (acquireTile, releaseTile) and, while their tile status is on, a tile
// request on it.
//
// Pictures sit on the grid corners: corner (R, C) is the top-left point of cell (R, C), and
// its mask holds one 4-bit group per level (1 above-left, 2 above-right, 4 below-left, 8
// below-right cell tiled at that level or higher), so neighbouring cells merge into one
// surface. Decorations (flowers near corners, internal pieces inside solid areas, a debris or
// level picture per cell) come from per-corner random values seeded by `rngSeed` and from the
// cells' position hashes.
//
// Corners and cell pieces are drawn in ascending spiral order, so an image is stable from
// frame to frame. A level above 7 counts as 7 in the corner masks (one 32-bit mask holds
// eight groups); level pictures and the isolated tile keep the real level. A mask or
// elevation without a picture draws nothing.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "match3/game/field/tile/TileNodeInfo.h"
#include "match3/game/field/tile/TilesetConfig.h"
#include "match3/game/field/view/ObjectView.h"
#include "math/Matrix2D.h"

namespace kestrel {
class SpriteTemplate;
}

namespace match3 {

class TileRendererNode;
class TilesetResources;

// One corner touched by a tiled cell, rebuilt from the nodes.
struct TileSpot {
    int32_t row = 0;
    int32_t column = 0;
    uint32_t mask = 0;
    int32_t key = 0;
};

// The random values of one corner at one level, made on first use and kept for the renderer's
// life.
struct TileSpotRNG {
    int32_t row = 0;
    int32_t column = 0;
    // From 0 to below 2147483647.
    int32_t debris = 0;
    // In [-1, 1).
    double debrisX = 0;
    double debrisY = 0;
    double debrisAngle = 0;
};

// One picture drawn, in the frame it was drawn in (field coordinates for the grid, the cell's
// centre for an isolated tile), and the alpha of the colour stack's top when it was drawn (1
// on an empty stack).
struct TileDraw {
    const kestrel::SpriteTemplate* sprite = nullptr;
    kestrel::Matrix2D matrix;
    double alpha = 1;
};

// Draws the pictures in order, each noting the alpha of the colour stack's top.
void FlushTileDraws(std::vector<TileDraw>& draws, kestrel::Render2D& render);

class TileRenderer : public ObjectView {
public:
    // The field gives CellSize (the default one without a field). The tileset must outlive the
    // renderer. The configurations are by level; a level past the last uses the last.
    // `rngSeed` is drawn from the platform's random source.
    TileRenderer(GameField* field, int32_t sortLayer, const TilesetResources& tileset,
                 std::initializer_list<TilesetConfig> configs);
    // Gives the nodes still filed back to their pool.
    ~TileRenderer() override;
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
    // The nodes that ask for their cell to be in the grid.
    size_t tiledCount() const;

    const TilesetResources& tileset() const { return *tileset_; }
    const TilesetConfig& config(int32_t level) const;
    // Drawn once from the platform's random source, uniformly from 0 to below 2147483647, when
    // the first decoration needs it (so a field without this ground takes nothing from the
    // view-side random sequence).
    int32_t rngSeed();
    // Bumped whenever what the grid draws may have changed (a node made or forgotten, a cell's
    // tile switched on or off, a view's level changed); the grid is rebuilt at the next draw.
    uint32_t revision() const { return revision_; }
    void invalidate();

    // The whole grid in field coordinates; the view's own matrix is not applied.
    void render(GameField* field, kestrel::Render2D& render) override;
    // One cell's tile alone at `level`, in the current frame, whose origin is the cell's centre.
    void renderIsolatedTile(kestrel::Render2D& render, const TileNodeInfo& info, int32_t level);

    // 0xRRGGBB; white draws without colour and ignores the view's alpha.
    uint32_t color = 0xFFFFFF;

    // What the last render or renderIsolatedTile drew, in order.
    const std::vector<TileDraw>& lastDraws() const { return draws_; }
    // The corners of the grid as last rebuilt, in ascending spiral order.
    const std::vector<TileSpot>& spots() const { return spots_; }
    // How many corner random values were made (one per corner and level used).
    size_t randomValueCount() const { return rngs_.size(); }
    // The random values of corner (row, column) at `level`, made on first use.
    const TileSpotRNG& spotRandom(int32_t row, int32_t column, int32_t level);

    static bool PassesDensity(int32_t value, int32_t density) {
        return ((value >> 8) & 15) < density;
    }
    // The matrix of a randomized debris piece of the cell hash `debris`.
    static kestrel::Matrix2D DebrisMatrix(int32_t debris);

private:
    void rebuild();
    double cellSize() const;
    void drawAt(const kestrel::SpriteTemplate* sprite, double x, double y);
    void drawWith(const kestrel::SpriteTemplate* sprite, const kestrel::Matrix2D& matrix);
    // The cell piece of a cell at `level`, centred at (x, y).
    void drawCellPiece(const TileNodeInfo& info, int32_t level, double x, double y);
    // A flower near corner (row, column) at (px, py) cell units, when the mask allows it.
    void drawFlower(int32_t row, int32_t column, double px, double py, int32_t level,
                    uint32_t mask);
    void flush(kestrel::Render2D& render);

    GameField* field_;
    const TilesetResources* tileset_;
    std::vector<TilesetConfig> configs_;
    int32_t rngSeed_ = 0;
    bool seeded_ = false;
    uint32_t revision_ = 0;
    bool valid_ = false;
    // Looked up only; walks that draw go through the sorted lists below.
    std::unordered_map<int32_t, TileRendererNode*> nodes_;
    // Rebuilt with the grid, in ascending spiral order of the cell.
    std::vector<std::pair<int32_t, TileRendererNode*>> tiledNodes_;
    std::vector<TileSpot> spots_;
    // Corner contributions of a rebuild: (corner key, mask bits), reused.
    std::vector<std::pair<int32_t, uint32_t>> contributions_;
    // Keyed by corner spiral index × 10 + level, in 64 bits.
    std::unordered_map<int64_t, TileSpotRNG> rngs_;
    std::vector<TileDraw> draws_;
};

}  // namespace match3
