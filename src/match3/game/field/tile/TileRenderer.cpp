/*
 * Draws a layer of joined tiles by the corner points where cells meet. Each cell with a tile adds
 * one bit to its corners, and the 4-bit mask gathered at a corner picks the sprite drawn there.
 * Acquiring a new node or releasing one marks the cached corner list stale, and the next render
 * rebuilds it. Both render and renderIsolatedTile collect sprites in the shared draws_ list and
 * then flush it, so one must finish before the other begins.
 */
#include "match3/game/field/tile/TileRenderer.h"

#include <algorithm>

#include "display/atlas/SpriteTemplate.h"
#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/TilesetResources.h"
#include "match3/game/field/tile/TileNodeMap.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "math/MathExt.h"
#include "random/JavaLCG.h"

namespace match3 {

namespace {

// One 32-bit mask holds the groups of levels 0 to 7.
constexpr int32_t MaxMaskLevel = 7;

// The bit in every group from 0 to `level` (capped at 7).
uint32_t Groups(uint32_t bit, int32_t level) {
    // Four bits per level, so a cell of a higher level also fills the levels under it: bit 8 at
    // level 2 gives 0x888.
    uint32_t bits = 0;
    const int32_t top = std::min(std::max(level, 0), MaxMaskLevel);
    for (int32_t l = 0; l <= top; ++l)
        bits |= bit << (4 * l);
    return bits;
}

// The 4-bit corner mask of one level: 0x888 at level 1 gives 8. Levels outside 0 to 7 have no
// group and read as empty.
uint32_t Group(uint32_t mask, int32_t level) {
    return level >= 0 && level <= MaxMaskLevel ? (mask >> (4 * level)) & 15u : 0u;
}

// Wraps the value around the list, so 7 with three sprites picks index 1. The value must not be
// negative, which the masked cell hash ensures for cell pieces.
const kestrel::SpriteTemplate* Pick(const TilesetResources::SpriteList& list, int32_t value) {
    if (list.empty())
        return nullptr;
    return list[static_cast<size_t>(value) % list.size()].get();
}

}  // namespace

TileRenderer::TileRenderer(GameField* field, int32_t sortLayer, const TilesetResources& tileset,
                           std::initializer_list<TilesetConfig> configs)
    : field_(field), tileset_(&tileset), configs_(configs) {
    // At least one entry must exist, or size() - 1 in config would wrap around.
    if (configs_.empty())
        configs_.emplace_back();
    initializeObjectView();
    setSortLayer(sortLayer);
}

// Drawn on first use and then kept, so the random look of a renderer's corners stays the same from
// frame to frame.
int32_t TileRenderer::rngSeed() {
    if (!seeded_) {
        rngSeed_ = kestrel::MathExt::IRandom(0, 2147483646);
        seeded_ = true;
    }
    return rngSeed_;
}

// Disposes of the nodes still in the map whatever their user counts.
TileRenderer::~TileRenderer() {
    for (auto& [key, node] : nodes_)
        node->dispose();
}

// Clamps at both ends: with two configs, level 5 uses the second and level -1 the first.
const TilesetConfig& TileRenderer::config(int32_t level) const {
    const size_t index = static_cast<size_t>(std::max(level, 0));
    return configs_[std::min(index, configs_.size() - 1)];
}

void TileRenderer::invalidate() {
    ++revision_;
    valid_ = false;
}

double TileRenderer::cellSize() const {
    return field_ != nullptr ? field_->constants.CellSize : GameConstants::DefaultCellSize;
}

TileRendererNode& TileRenderer::acquireTile(int32_t row, int32_t column) {
    const auto [node, made] = TileNodeMap::Acquire(nodes_, row, column, [&] {
        return TileRendererNode::Make(*this, row, column, TileNodeInfo(row, column));
    });
    // A further user of an existing node adds no cell to the map, so the cached corners are kept.
    if (made)
        invalidate();
    return *node;
}

// Release raises for a node that is not the cell's own, in which case nothing is invalidated.
void TileRenderer::releaseTile(int32_t row, int32_t column, TileRendererNode* node) {
    TileNodeMap::Release(nodes_, row, column, node);
    invalidate();
}

TileRendererNode* TileRenderer::getTile(int32_t row, int32_t column) const {
    // A position outside the range has no spiral key, so it is answered as having no node.
    if (!kestrel::MathExt::IsInSpiralRange(row, column))
        return nullptr;
    auto found = nodes_.find(kestrel::MathExt::NormalToSpiral(row, column));
    return found == nodes_.end() ? nullptr : found->second;
}

size_t TileRenderer::tiledCount() const {
    size_t count = 0;
    for (const auto& [key, node] : nodes_)
        count += node->hasTile() ? 1 : 0;
    return count;
}

const TileSpotRNG& TileRenderer::spotRandom(int32_t row, int32_t column, int32_t level) {
    // Ten keys per position keep the levels 0 to 9 of a corner apart: spiral key 12 at level 3
    // gives 123.
    const int64_t key =
        static_cast<int64_t>(kestrel::MathExt::NormalToSpiral(row, column)) * 10 + level;
    auto [it, added] = rngs_.try_emplace(key);
    TileSpotRNG& rv = it->second;
    if (added) {
        // The generator is seeded from the renderer's seed and the key alone, so the values do not
        // depend on the order in which corners are first asked for. The order of the four draws
        // below does matter: changing it changes every corner's look.
        kestrel::JavaLCG rng(rngSeed(), static_cast<int32_t>(key));
        rv.row = row;
        rv.column = column;
        rv.debris = rng.nextInt(2147483647);
        rv.debrisX = kestrel::MathExt::RandomFloat(rng, -1, 1);
        rv.debrisY = kestrel::MathExt::RandomFloat(rng, -1, 1);
        rv.debrisAngle = kestrel::MathExt::RandomFloat(rng, -1, 1);
    }
    return rv;
}

// The low three bytes give scale, x and y. Hash 0 scales by 0.5 and moves by (-10, -40); 0xFFFFFF
// scales by 1 and moves by (10, 20).
kestrel::Matrix2D TileRenderer::DebrisMatrix(int32_t debris) {
    const double s = 0.5 + (debris & 0xFF) / 255.0 * 0.5;
    kestrel::Matrix2D m;
    m.scale(s, s);
    m.translate(-10 + 20 * ((debris >> 8) & 0xFF) / 255.0,
                (-20 + 40 * ((debris >> 16) & 0xFF) / 255.0) / s);
    return m;
}

// Turns the nodes into two sorted lists: the corners with their merged masks, and the cells that
// have a tile. Nodes without a tile request are left out although they stay in the map.
void TileRenderer::rebuild() {
    contributions_.clear();
    tiledNodes_.clear();
    for (auto& [key, node] : nodes_) {
        if (!node->hasTile())
            continue;
        tiledNodes_.emplace_back(key, node);
        const int32_t level = node->getMaxLevel();
        const int32_t r = node->row();
        const int32_t c = node->column();
        // Corners past the spiral's range have no key; the cell keeps its other corners.
        const std::pair<int32_t, int32_t> corners[4] = {
            {r, c}, {r, c + 1}, {r + 1, c}, {r + 1, c + 1}};
        // The bit says where the cell lies as seen from the corner: 1 upper left, 2 upper right, 4
        // lower left, 8 lower right. A cell is to the lower right of its own first corner, hence 8
        // there.
        const uint32_t bits[4] = {8, 4, 2, 1};
        for (int i = 0; i < 4; ++i) {
            if (kestrel::MathExt::IsInSpiralRange(corners[i].first, corners[i].second))
                contributions_.emplace_back(
                    kestrel::MathExt::NormalToSpiral(corners[i].first, corners[i].second),
                    Groups(bits[i], level));
        }
    }
    // Sorting puts equal corners side by side, which lets the loop below merge them by looking
    // only at the last spot.
    std::sort(contributions_.begin(), contributions_.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    // The map has no fixed order, so sorting by key keeps the drawing order of the cell pieces
    // steady.
    std::sort(tiledNodes_.begin(), tiledNodes_.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    spots_.clear();
    for (const auto& [key, bits] : contributions_) {
        if (spots_.empty() || spots_.back().key != key) {
            TileSpot& spot = spots_.emplace_back();
            spot.key = key;
            kestrel::IPair at;
            kestrel::MathExt::SpiralToNormal(key, at);
            spot.row = at.x;
            spot.column = at.y;
        }
        // Two cells side by side share two corners; the upper one gets 4 from the left cell and 8
        // from the right one, making 12.
        spots_.back().mask |= bits;
    }
    valid_ = true;
}

void TileRenderer::drawWith(const kestrel::SpriteTemplate* sprite,
                            const kestrel::Matrix2D& matrix) {
    // Callers pass on the result of a lookup unchecked, so a missing sprite simply draws nothing.
    if (sprite == nullptr)
        return;
    TileDraw& draw = draws_.emplace_back();
    draw.sprite = sprite;
    draw.matrix = matrix;
}

void TileRenderer::drawAt(const kestrel::SpriteTemplate* sprite, double x, double y) {
    drawWith(sprite, kestrel::Matrix2D(1, 0, x, 0, 1, y));
}

// Levels above 0 draw their own sprite, level 2 taking levels[1], or nothing when the tileset has
// too few. Level 0 and below draw debris if the cell's hash passes the density test.
void TileRenderer::drawCellPiece(const TileNodeInfo& info, int32_t level, double x, double y) {
    const TilesetResources& tiles = *tileset_;
    if (level > 0) {
        if (tiles.levels.size() >= static_cast<size_t>(level))
            drawAt(Pick(tiles.levels[static_cast<size_t>(level - 1)], info.debris), x, y);
        return;
    }
    if (tiles.debris.empty() || !tiles.debris[0] ||
        !PassesDensity(info.debris, config(0).debrisDensity))
        return;
    const kestrel::SpriteTemplate* piece = Pick(*tiles.debris[0], info.debris);
    if (!tiles.randomized_debris) {
        drawAt(piece, x, y);
        return;
    }
    kestrel::Matrix2D m = DebrisMatrix(info.debris);
    m.translate(x, y);
    drawWith(piece, m);
}

// Draws at most one flower for a corner. px and py give the corner in cell units, and mask holds
// the neighbouring cells that are filled at this level.
void TileRenderer::drawFlower(int32_t row, int32_t column, double px, double py, int32_t level,
                              uint32_t mask) {
    // The range test comes before spotRandom, which needs a spiral key; the far corners of an
    // isolated cell can lie past the range.
    if (level < 0 || static_cast<size_t>(level) >= tileset_->flowers.size() ||
        !kestrel::MathExt::IsInSpiralRange(row, column))
        return;
    const TilesetResources::SpriteList& flowers = tileset_->flowers[static_cast<size_t>(level)];
    if (flowers.empty())
        return;
    const TilesetConfig& cfg = config(level);
    const TileSpotRNG& rv = spotRandom(row, column, level);
    if (!PassesDensity(rv.debris, cfg.internalDensity))
        return;
    double x = rv.debrisX;
    double y = rv.debrisY;
    // Collects the quarters the flower may reach into. With a cutoff of 0.2, a spot at (0.5, 0.5)
    // needs only 8, while (0.1, 0.5) is near the vertical line and needs 4 and 8.
    const double e = cfg.edgeCutoff;
    uint32_t needed = 0;
    if (x < e && y < e)
        needed |= 1;
    if (x > -e && y < e)
        needed |= 2;
    if (x < e && y > -e)
        needed |= 4;
    if (x > -e && y > -e)
        needed |= 8;
    // All needed quarters must be filled, or the flower would hang over the edge of the surface.
    if ((mask & needed) != needed)
        return;
    // The offset is applied after the quarters are chosen, so it shifts the drawn place without
    // changing the test above.
    x -= kestrel::MathExt::Sign(x) * cfg.offsetFromEdge;
    y -= kestrel::MathExt::Sign(y) * cfg.offsetFromEdge;
    const double size = cellSize();
    kestrel::Matrix2D m;
    m.rotate(rv.debrisAngle * cfg.debrisRotation);
    // The factor 0.5 makes a value of 1 land half a cell from the corner.
    m.translate((px + kestrel::MathExt::SignPow(x, cfg.flowerCompaction) * 0.5) * size,
                (py + kestrel::MathExt::SignPow(y, cfg.flowerCompaction) * 0.5) * size);
    drawWith(Pick(flowers, rv.debris), m);
}

// Leaves the list filled; the two render methods clear it before they collect anew.
void FlushTileDraws(std::vector<TileDraw>& draws, kestrel::Render2D& render) {
    const kestrel::ColorStack& colors = kestrel::ColorStack::Instance();
    // Read once for the whole batch; with an empty colour stack the sprites count as opaque.
    const double alpha = colors.empty() ? 1.0 : colors.top().alpha;
    for (TileDraw& draw : draws) {
        draw.alpha = alpha;
        render.pushMatrix(draw.matrix);
        draw.sprite->render(render);
        render.popMatrix();
    }
}

void TileRenderer::flush(kestrel::Render2D& render) {
    FlushTileDraws(draws_, render);
}

void TileRenderer::render(GameField*, kestrel::Render2D& render) {
    // Decided once, so that the pop at the end matches the push even if the colour is changed in
    // between.
    const bool tinted = color != 0xFFFFFF;
    if (tinted)
        render.pushColor(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         (color & 0xFF) / 255.0, alpha(), 1);
    if (!valid_)
        rebuild();
    draws_.clear();
    const TilesetResources& tiles = *tileset_;
    const double size = cellSize();
    const auto elevations = static_cast<int32_t>(tiles.baseTiles.size());
    // Lower levels are finished first, so the ground, flowers and inner pieces of a higher level
    // cover them.
    for (int32_t level = 0; level < elevations; ++level) {
        for (const TileSpot& spot : spots_) {
            const uint32_t m = Group(spot.mask, level);
            if (m == 0)
                continue;
            // Cells are centred on whole multiples of the size, so a corner lies half a cell up
            // and left of the cell with its row and column.
            const double x = (spot.column - 0.5) * size;
            const double y = (spot.row - 0.5) * size;
            const int32_t v = spotRandom(spot.row, spot.column, level).debris;
            // Masks 9 and 6 are two cells touching only diagonally; each is drawn as two
            // single-quarter sprites, 1 with 8 or 2 with 4.
            if (m == 9) {
                drawAt(tiles.getBaseTile(level, 1, v), x, y);
                drawAt(tiles.getBaseTile(level, 8, v), x, y);
            } else if (m == 6) {
                drawAt(tiles.getBaseTile(level, 2, v), x, y);
                drawAt(tiles.getBaseTile(level, 4, v), x, y);
            } else {
                drawAt(tiles.getBaseTile(level, static_cast<int32_t>(m), v), x, y);
            }
        }
        if (static_cast<size_t>(level) < tiles.flowers.size() &&
            !tiles.flowers[static_cast<size_t>(level)].empty()) {
            for (const TileSpot& spot : spots_)
                drawFlower(spot.row, spot.column, spot.column - 0.5, spot.row - 0.5, level,
                           Group(spot.mask, level));
        }
        const TilesetConfig& cfg = config(level);
        // Indexed by the base tile level, so the debris list needs an entry for each of them; an
        // empty entry means no pieces.
        const auto& debris = tiles.debris[static_cast<size_t>(level)];
        if (cfg.internalPieces && debris) {
            for (const TileSpot& spot : spots_) {
                // Only a corner with all four cells filled gets an inner piece, which keeps these
                // off the edges.
                if (Group(spot.mask, level) != 15)
                    continue;
                const int32_t v = spotRandom(spot.row, spot.column, level).debris;
                if (PassesDensity(v, cfg.internalDensity))
                    drawAt(Pick(*debris, v), (spot.column - 0.5) * size, (spot.row - 0.5) * size);
            }
        }
    }
    // Cell pieces come after the ground of all levels, so they lie on top of it, one per cell at
    // its highest level.
    for (const auto& [key, node] : tiledNodes_)
        drawCellPiece(node->info(), node->getMaxLevel(), node->column() * size, node->row() * size);
    flush(render);
    if (tinted)
        render.popColor();
}

// Draws one cell as if it had no neighbours, around the origin, so the caller's matrix decides
// where it appears.
void TileRenderer::renderIsolatedTile(kestrel::Render2D& render, const TileNodeInfo& info,
                                      int32_t level) {
    draws_.clear();
    const TilesetResources& tiles = *tileset_;
    const double half = cellSize() * 0.5;
    // Each corner has just this cell's bit, the same bits rebuild hands out, and variant 0 is used
    // whatever the position.
    drawAt(tiles.getBaseTile(level, 8, 0), -half, -half);
    drawAt(tiles.getBaseTile(level, 4, 0), half, -half);
    drawAt(tiles.getBaseTile(level, 2, 0), -half, half);
    drawAt(tiles.getBaseTile(level, 1, 0), half, half);
    drawCellPiece(info, level, 0, 0);
    // Corner points relative to the centre, in cell units.
    const int32_t r = info.row;
    const int32_t c = info.column;
    // Uses the cell's real corner positions for the random values, so the flower choices match
    // those of the joined surface.
    drawFlower(r, c, -0.5, -0.5, level, 8);
    drawFlower(r, c + 1, 0.5, -0.5, level, 4);
    drawFlower(r + 1, c, -0.5, 0.5, level, 2);
    drawFlower(r + 1, c + 1, 0.5, 0.5, level, 1);
    flush(render);
}

}  // namespace match3
