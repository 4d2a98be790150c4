#include "match3/game/field/tile/TileRenderer.h"

#include "error/KestrelError.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "math/MathExt.h"

namespace match3 {

TileRenderer::~TileRenderer() {
    for (auto& [key, node] : nodes_)
        node->dispose();
}

TileRendererNode& TileRenderer::acquireTile(int32_t row, int32_t column) {
    const int32_t key = kestrel::MathExt::NormalToSpiral(row, column);
    TileRendererNode*& node = nodes_[key];
    if (node == nullptr) {
        try {
            node = TileRendererNode::Make(*this, row, column);
        } catch (...) {
            nodes_.erase(key);
            throw;
        }
        invalidate();
    }
    node->addRef();
    return *node;
}

void TileRenderer::releaseTile(int32_t row, int32_t column, TileRendererNode* node) {
    auto found = kestrel::MathExt::IsInSpiralRange(row, column)
                     ? nodes_.find(kestrel::MathExt::NormalToSpiral(row, column))
                     : nodes_.end();
    if (node == nullptr || found == nodes_.end() || found->second != node)
        throw kestrel::KestrelError("bad_tiling",
                                    "Invalid release of tile node at $(row)x$(column)")
            .withParam("row", row)
            .withParam("column", column);
    if (node->removeRef()) {
        nodes_.erase(found);
        node->dispose();
        invalidate();
    }
}

TileRendererNode* TileRenderer::getTile(int32_t row, int32_t column) const {
    if (!kestrel::MathExt::IsInSpiralRange(row, column))
        return nullptr;
    auto found = nodes_.find(kestrel::MathExt::NormalToSpiral(row, column));
    return found == nodes_.end() ? nullptr : found->second;
}

}  // namespace match3
