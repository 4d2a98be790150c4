/*
 * Keeps the per-cell counts that decide how long a node lives and whether its cell is in the grid.
 * References are counted by the owning renderer, so acquire and release go through it, while tile
 * requests and the list of attached objects are held here. The renderer is told to rebuild only
 * when the request count leaves or returns to 0.
 */
#include "match3/game/field/tile/TileRendererNode.h"

#include <algorithm>

#include "error/Error.h"
#include "error/KestrelError.h"
#include "match3/game/field/tile/ITiledObject.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<TileRendererNode>& Pool() {
    return kestrel::FreeList<TileRendererNode>::Shared();
}

kestrel::KestrelError BadTiling(const char* what, int32_t row, int32_t column) {
    return kestrel::KestrelError("bad_tiling", std::string(what) + " at $(row)x$(column)")
        .withParam("row", row)
        .withParam("column", column);
}

}  // namespace

// Sets every field again because a node from the pool may have served another cell. The count
// starts at 0, so the caller must add the first reference.
TileRendererNode* TileRendererNode::Make(TileRenderer& owner, int32_t row, int32_t column,
                                         const TileNodeInfo& info) {
    TileRendererNode* node = Pool().Take();
    node->owner_ = &owner;
    node->row_ = row;
    node->column_ = column;
    node->refs_ = 0;
    node->requests_ = 0;
    node->info_ = info;
    node->objects_.clear();
    return node;
}

void TileRendererNode::dispose() {
    if (!kestrel::FreeList<TileRendererNode>::isLive(this))
        throw kestrel::Error("double free");
    owner_ = nullptr;
    objects_.clear();
    Pool().Give(this);
}

void TileRendererNode::acquire(ITiledObject& object, bool withRequest) {
    TileRenderer& owner = *owner_;
    owner.acquireTile(row_, column_);
    if (std::find(objects_.begin(), objects_.end(), &object) == objects_.end())
        objects_.push_back(&object);
    if (withRequest)
        addTileRequest();
}

// Both refusals come before the erase, so a release that throws leaves the object attached and the
// references as they were.
void TileRendererNode::release(ITiledObject& object, bool withRequest) {
    auto found = std::find(objects_.begin(), objects_.end(), &object);
    if (found == objects_.end())
        throw BadTiling("No such tiled object in the tile node", row_, column_);
    if (withRequest)
        removeTileRequest();
    objects_.erase(found);
    // Last, as the release may give the node back to its pool.
    owner_->releaseTile(row_, column_, this);
}

void TileRendererNode::addTileRequest() {
    if (++requests_ == 1 && owner_ != nullptr)
        owner_->invalidate();
}

void TileRendererNode::removeTileRequest() {
    if (requests_ <= 0)
        throw BadTiling("No tile request to remove on the tile node", row_, column_);
    if (--requests_ == 0 && owner_ != nullptr)
        owner_->invalidate();
}

// With level 2 switched on and level 5 switched off in one cell the answer is 2. Levels below 0
// also answer 0.
int32_t TileRendererNode::getMaxLevel() const {
    int32_t level = 0;
    for (const ITiledObject* object : objects_) {
        if (object->getTileStatus())
            level = std::max(level, object->getLevel());
    }
    return level;
}

}  // namespace match3
