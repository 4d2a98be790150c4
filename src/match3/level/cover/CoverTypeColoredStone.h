#pragma once
// A one-cell stone of one exact colour with its level (0 to 3). It shares the stone
// layer with the plain stone.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class Color;

class CoverTypeColoredStone : public CoverType {
public:
    // The highest level.
    static constexpr int32_t MaxLevel = 3;

    // Fails with the error "invalid level " and the value for a level outside its range, then with
    // "invalid non-exact color " and the colour's name for a colour that is not exact.
    static const CoverTypeColoredStone& Get(const Color& color, int32_t level);

    const Color& color() const { return *color_; }
    int32_t level() const { return level_; }
    int32_t getLayer() const override;

protected:
    // "level", then "color" (the colour id).
    void storeData(kestrel::IStore& store) const override;

private:
    CoverTypeColoredStone(const Color& color, int32_t level);
    const Color* color_;
    int32_t level_;
};

}  // namespace match3
