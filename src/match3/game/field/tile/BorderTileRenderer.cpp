#include "match3/game/field/tile/BorderTileRenderer.h"

#include "error/KestrelError.h"
#include "match3/game/field/tile/BorderTileNode.h"
#include "math/MathExt.h"

namespace match3 {

BorderTileRenderer::~BorderTileRenderer() {
    for (auto& [key, node] : nodes_)
        node->dispose();
}

BorderTileNode& BorderTileRenderer::acquireNode(int32_t row, int32_t column) {
    const int32_t key = kestrel::MathExt::NormalToSpiral(row, column);
    BorderTileNode*& node = nodes_[key];
    if (node == nullptr) {
        try {
            node = BorderTileNode::Make(*this, row, column);
        } catch (...) {
            nodes_.erase(key);
            throw;
        }
    }
    node->addRef();
    return *node;
}

void BorderTileRenderer::releaseNode(int32_t row, int32_t column, BorderTileNode* node) {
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
    }
}

const BorderTileNode* BorderTileRenderer::findNode(int32_t row, int32_t column) const {
    if (!kestrel::MathExt::IsInSpiralRange(row, column))
        return nullptr;
    auto found = nodes_.find(kestrel::MathExt::NormalToSpiral(row, column));
    return found == nodes_.end() ? nullptr : found->second;
}

void BorderTileRenderer::renderIsolatedTile(kestrel::Render2D&, const Side&) const {}

}  // namespace match3
