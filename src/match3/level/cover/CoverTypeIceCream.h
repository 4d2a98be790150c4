#pragma once
// The ice cream of 2x2 cells anchored at its top-left cell. Its ball colours are in the
// template's CoverDataIceCream record.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class CoverTypeIceCream : public CoverType {
public:
    static const CoverTypeIceCream& Instance();
    static const CoverTypeIceCream& Get() { return Instance(); }

    int32_t getLayer() const override;
    void getBounds(PieceBounds& out) const override;

private:
    CoverTypeIceCream() : CoverType(ID_ICECREAM) {}
};

}  // namespace match3
