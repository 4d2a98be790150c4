/*
 * Counts, for one corner, how many plate segments leave it on each of the four sides, and folds
 * the counts into a bit mask. The renderer makes a node, plates add and remove requests on it, and
 * release hands a reference back to the renderer, which returns the node to the pool once none
 * remains.
 */
#include "match3/game/field/tile/BorderTileNode.h"

#include "error/Error.h"
#include "error/KestrelError.h"
#include "match3/game/field/tile/BorderTileRenderer.h"
#include "match3/level/Side.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<BorderTileNode>& Pool() {
    return kestrel::FreeList<BorderTileNode>::Shared();
}

}  // namespace

int32_t BorderTileNode::GetSideIndex(const Side& side) {
    if (&side == &Side::Left)
        return 0;
    if (&side == &Side::Right)
        return 1;
    if (&side == &Side::Top)
        return 2;
    if (&side == &Side::Bottom)
        return 3;
    throw kestrel::Error("invalid tile side");
}

BorderTileNode* BorderTileNode::Make(BorderTileRenderer& owner, int32_t row, int32_t column) {
    // Take may hand back a used node, so each field is set again here.
    BorderTileNode* node = Pool().Take();
    node->owner_ = &owner;
    node->row_ = row;
    node->column_ = column;
    node->refs_ = 0;
    node->requests_.fill(0);
    node->mask_ = 0;
    return node;
}

void BorderTileNode::dispose() {
    if (!kestrel::FreeList<BorderTileNode>::isLive(this))
        throw kestrel::Error("double free");
    owner_ = nullptr;
    Pool().Give(this);
}

void BorderTileNode::addTileRequest(const Side& side) {
    ++requests_[GetSideIndex(side)];
    updateMask();
}

void BorderTileNode::removeTileRequest(const Side& side) {
    int32_t& count = requests_[GetSideIndex(side)];
    if (count <= 0)
        throw kestrel::KestrelError("bad_tiling",
                                    "No tile request to remove on $(side) of the tile node at "
                                    "$(row)x$(column)")
            .withParam("side", std::string(side.id))
            .withParam("row", row_)
            .withParam("column", column_);
    // A bit depends only on its count being above zero: going from 2 to 1 leaves the mask as it
    // is, and only the last removal clears it.
    if (--count == 0)
        updateMask();
}

void BorderTileNode::release() {
    // The node is disposed when its last reference goes, so a caller must not use it afterwards.
    owner_->releaseNode(row_, column_, this);
}

void BorderTileNode::updateMask() {
    mask_ = 0;
    for (int32_t i = 0; i < 4; ++i) {
        if (requests_[static_cast<size_t>(i)] > 0)
            mask_ |= 1 << i;
    }
}

}  // namespace match3
