#pragma once
// A jewel box of 3x3 cells centred on its anchor, of one exact colour, holding 0 to 9
// jewels.

#include <cstdint>
#include <string_view>

#include "match3/level/cover/CoverTypeJewelBox.h"

namespace match3 {

class CoverTypeJewel final : public CoverTypeJewelBox<CoverTypeJewel> {
public:
    // The most jewels a box holds.
    static constexpr int32_t MaxCount = 9;

    // 3x3, centred on the anchor.
    void getBounds(PieceBounds& out) const override;

private:
    friend CoverTypeJewelBox<CoverTypeJewel>;
    static constexpr std::string_view ID = ID_JEWEL;

    CoverTypeJewel(const Color& color, int32_t count) : CoverTypeJewelBox(color, count) {}
};

}  // namespace match3
