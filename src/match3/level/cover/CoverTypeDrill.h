#pragma once
// A drill of two cells, the anchor and its neighbour on the drill's straight side, with a
// colour (any but colourless). Every drill template carries a CoverDataDrill record.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace kestrel {
class IRead;
}

namespace match3 {

class Color;
class Side;

class CoverTypeDrill : public CoverType {
public:
    // Fails with the error "drill side is not straight" for a diagonal side, then with
    // "drill color is colorless".
    static const CoverTypeDrill& Get(const Side& side, const Color& color);
    // "color" (a colour id, default 0) and "side" (a side id, required: LevelParseError
    // "invalid_drill_side" otherwise).
    static const CoverTypeDrill& Read(kestrel::IRead& read);

    const Side& side() const { return *side_; }
    const Color& color() const { return *color_; }
    int32_t getLayer() const override;
    void getBounds(PieceBounds& out) const override;

protected:
    // "color" (the colour id), then "side" (the side id).
    void storeData(kestrel::IStore& store) const override;

private:
    CoverTypeDrill(const Side& side, const Color& color);
    const Side* side_;
    const Color* color_;
};

}  // namespace match3
