#pragma once
// A nest of two cells, the anchor and the cell to its right (horizontal) or below it
// (vertical), with a mask of the birds present (bit 0 at the anchor, bit 1 at the second
// cell).

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class Direction;

class CoverTypeNest : public CoverType {
public:
    static constexpr int32_t FullMask = 3;
    static constexpr int32_t MaskSize = 4;

    // A mask outside 0..3 fails with LevelDataError "invalid_nest_mask".
    static const CoverTypeNest& Get(const Direction& direction, int32_t mask);

    const Direction& direction() const { return *direction_; }
    int32_t mask() const { return mask_; }
    // 1 when bird i (0 or 1) is present.
    int32_t getBirdStatus(int32_t i) const { return (mask_ >> i) & 1; }
    int32_t getLayer() const override;
    void getBounds(PieceBounds& out) const override;

protected:
    // "mask", then "dir" (the direction id).
    void storeData(kestrel::IStore& store) const override;

private:
    CoverTypeNest(const Direction& direction, int32_t mask);
    const Direction* direction_;
    int32_t mask_;
};

}  // namespace match3
