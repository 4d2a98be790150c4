#pragma once
// A jewel box of 3x3 cells centred on its anchor, of one exact colour, holding 0 to 9
// jewels.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class Color;

class CoverTypeJewel : public CoverType {
public:
    // The most jewels a box holds.
    static constexpr int32_t MaxCount = 9;

    // Fails with the error "invalid jewel count " and the value for a count outside its range, then
    // with "invalid non-exact color " and the colour's name for a colour that is not exact.
    static const CoverTypeJewel& Get(const Color& color, int32_t count);

    const Color& color() const { return *color_; }
    int32_t count() const { return count_; }
    int32_t getLayer() const override;
    // 3x3, centred on the anchor.
    void getBounds(PieceBounds& out) const override;

protected:
    // "count", then "color" (the colour id).
    void storeData(kestrel::IStore& store) const override;

private:
    CoverTypeJewel(const Color& color, int32_t count);
    const Color* color_;
    int32_t count_;
};

}  // namespace match3
