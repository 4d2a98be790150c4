#pragma once
// A small jewel box of 2x2 cells anchored at its top-left cell, of one exact colour,
// holding 0 to 7 jewels. It shares the jewel layer with the large box.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class Color;

class CoverTypeJewelSmall : public CoverType {
public:
    // The most jewels a box holds.
    static constexpr int32_t MaxCount = 7;

    // Fails with the error "invalid jewel count " and the value for a count outside its range, then
    // with "invalid non-exact color " and the colour's name for a colour that is not exact.
    static const CoverTypeJewelSmall& Get(const Color& color, int32_t count);

    const Color& color() const { return *color_; }
    int32_t count() const { return count_; }
    int32_t getLayer() const override;
    // 2x2, anchored at the top-left cell.
    void getBounds(PieceBounds& out) const override;

protected:
    // "count", then "color" (the colour id).
    void storeData(kestrel::IStore& store) const override;

private:
    CoverTypeJewelSmall(const Color& color, int32_t count);
    const Color* color_;
    int32_t count_;
};

}  // namespace match3
