/*
 * Keeps a reference-counted network of corner nodes and draws one picture per corner, chosen by
 * which neighbouring corners have segments pointing at it. Making or dropping a node marks the
 * sorted key list stale; render rebuilds that list when needed, works out the masks afresh and
 * collects the draws before flushing them. The isolated form skips the nodes and uses fixed masks,
 * but fills the same draw list.
 */
#include "match3/game/field/tile/BorderTileRenderer.h"

#include <algorithm>

#include "display/atlas/SpriteTemplate.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/resources/TilesetResources.h"
#include "match3/game/field/tile/BorderTileNode.h"
#include "match3/game/field/tile/TileNodeMap.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"

namespace match3 {

BorderTileRenderer::BorderTileRenderer(GameField* field, int32_t sortLayer,
                                       const TilesetResources& tileset)
    : field_(field), tileset_(&tileset) {
    initializeObjectView();
    setSortLayer(sortLayer);
}

// Nodes are disposed here whatever their reference count, so plates must be done with them by now.
BorderTileRenderer::~BorderTileRenderer() {
    for (auto& [key, node] : nodes_)
        node->dispose();
}

BorderTileNode& BorderTileRenderer::acquireNode(int32_t row, int32_t column) {
    const auto [node, made] = TileNodeMap::Acquire(
        nodes_, row, column, [&] { return BorderTileNode::Make(*this, row, column); });
    if (made)
        keysValid_ = false;
    return *node;
}

void BorderTileRenderer::releaseNode(int32_t row, int32_t column, BorderTileNode* node) {
    if (TileNodeMap::Release(nodes_, row, column, node))
        keysValid_ = false;
}

const BorderTileNode* BorderTileRenderer::findNode(int32_t row, int32_t column) const {
    // A neighbour past the index range counts as having no node, so a mask can be read at the edge
    // of the range without raising.
    if (!kestrel::MathExt::IsInSpiralRange(row, column))
        return nullptr;
    auto found = nodes_.find(kestrel::MathExt::NormalToSpiral(row, column));
    return found == nodes_.end() ? nullptr : found->second;
}

double BorderTileRenderer::cellSize() const {
    return field_ != nullptr ? field_->constants.CellSize : GameConstants::DefaultCellSize;
}

int32_t BorderTileRenderer::requestsAt(int32_t row, int32_t column, const Side& side) const {
    const BorderTileNode* node = findNode(row, column);
    return node != nullptr ? node->tileRequests(side) : 0;
}

// Example: a plate from corner (2,3) to (2,4) puts Right on the first and Left on the second, so
// (2,3) gets mask 2 and (2,4) gets mask 1; a second plate on to (2,5) makes the mask at (2,4) 3.
int32_t BorderTileRenderer::cornerMask(int32_t row, int32_t column) const {
    int32_t mask = 0;
    if (requestsAt(row, column - 1, Side::Right) > 0)
        mask |= 1;
    if (requestsAt(row, column + 1, Side::Left) > 0)
        mask |= 2;
    if (requestsAt(row - 1, column, Side::Bottom) > 0)
        mask |= 4;
    if (requestsAt(row + 1, column, Side::Top) > 0)
        mask |= 8;
    return mask;
}

void BorderTileRenderer::drawAt(int32_t mask, double x, double y) {
    const kestrel::SpriteTemplate* sprite = tileset_->getBaseTile(0, mask, 0);
    if (sprite == nullptr)
        return;
    TileDraw& draw = draws_.emplace_back();
    draw.sprite = sprite;
    draw.matrix = kestrel::Matrix2D(1, 0, x, 0, 1, y);
}

void BorderTileRenderer::flush(kestrel::Render2D& render) {
    FlushTileDraws(draws_, render);
}

void BorderTileRenderer::render(GameField*, kestrel::Render2D& render) {
    // A changed request does not make the keys stale, because the masks are read again on each
    // render.
    if (!keysValid_) {
        keys_.clear();
        for (const auto& [key, node] : nodes_)
            keys_.push_back(key);
        std::sort(keys_.begin(), keys_.end());
        keysValid_ = true;
    }
    draws_.clear();
    const double size = cellSize();
    for (const int32_t key : keys_) {
        const BorderTileNode& node = *nodes_.find(key)->second;
        const int32_t mask = cornerMask(node.row(), node.column());
        // Cell centres lie on multiples of the cell size, hence the half cell: with size 64,
        // corner (2,3) is drawn at x 160, y 96.
        if (mask != 0)
            drawAt(mask, (node.column() - 0.5) * size, (node.row() - 0.5) * size);
    }
    flush(render);
}

void BorderTileRenderer::renderIsolatedTile(kestrel::Render2D& render, const Side& side) {
    draws_.clear();
    const double half = cellSize() * 0.5;
    if (&side == &Side::Right) {
        // The upper end joins only the corner below it, hence mask 8, and the lower end only the
        // one above, hence mask 4.
        drawAt(8, 0, -half);
        drawAt(4, 0, half);
    } else if (&side == &Side::Bottom) {
        drawAt(2, -half, 0);
        drawAt(1, half, 0);
    } else {
        throw kestrel::Error("invalid tile side");
    }
    flush(render);
}

}  // namespace match3
