#pragma once
// One grid corner of a border renderer's network: the corner at the top-left of cell (row,
// column). It counts the references of the plates whose segments end here and, per straight
// side, the plate segments that leave the corner on that side; the mask has bit (1 << side
// index) for every side with a request (1 left, 2 right, 4 up, 8 down). Pooled; the renderer
// makes and forgets nodes, plates only acquire and release them.

#include <array>
#include <cstdint>

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class BorderTileRenderer;
class Side;

class BorderTileNode {
public:
    // Left 0, Right 1, Top 2, Bottom 3; any other side raises "invalid tile side".
    static int32_t GetSideIndex(const Side& side);

    // A node from the pool with no reference, no request and an empty mask.
    static BorderTileNode* Make(BorderTileRenderer& owner, int32_t row, int32_t column);
    // Back to the pool; a second dispose is refused.
    void dispose();

    void addTileRequest(const Side& side);
    // Refused ("bad_tiling") on a side without a request, so the counts never go negative.
    void removeTileRequest(const Side& side);
    // Gives one reference back through the owner's releaseNode.
    void release();

    void addRef() { ++refs_; }
    // True when no reference remains.
    bool removeRef() { return --refs_ <= 0; }

    int32_t row() const { return row_; }
    int32_t column() const { return column_; }
    int32_t refCount() const { return refs_; }
    int32_t tileRequests(const Side& side) const { return requests_[GetSideIndex(side)]; }
    int32_t tileMask() const { return mask_; }
    BorderTileRenderer* owner() const { return owner_; }

private:
    friend class kestrel::FreeList<BorderTileNode>;
    BorderTileNode() = default;
    ~BorderTileNode() = default;

    void updateMask();

    BorderTileRenderer* owner_ = nullptr;
    int32_t row_ = 0;
    int32_t column_ = 0;
    int32_t refs_ = 0;
    std::array<int32_t, 4> requests_{};
    int32_t mask_ = 0;
};

}  // namespace match3
