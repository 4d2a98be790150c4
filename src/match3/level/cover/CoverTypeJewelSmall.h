#pragma once
// A small jewel box of 2x2 cells anchored at its top-left cell, of one exact colour,
// holding 0 to 7 jewels. It shares the jewel layer with the large box.

#include <cstdint>
#include <string_view>

#include "match3/level/cover/CoverTypeJewelBox.h"

namespace match3 {

class CoverTypeJewelSmall final : public CoverTypeJewelBox<CoverTypeJewelSmall> {
public:
    // The most jewels a box holds.
    static constexpr int32_t MaxCount = 7;

    // 2x2, anchored at the top-left cell.
    void getBounds(PieceBounds& out) const override;

private:
    friend CoverTypeJewelBox<CoverTypeJewelSmall>;
    static constexpr std::string_view ID = ID_JEWELSMALL;

    CoverTypeJewelSmall(const Color& color, int32_t count) : CoverTypeJewelBox(color, count) {}
};

}  // namespace match3
