#pragma once
// A one-cell magnet facing one straight side. Kinds are looked up by the side's
// straightIndex, so a diagonal side gives the magnet of the straight side before it
// clockwise.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class Side;

class CoverTypeMagnet : public CoverType {
public:
    static const CoverTypeMagnet& Get(const Side& side);

    const Side& side() const { return *side_; }
    int32_t getLayer() const override;

protected:
    // "side" (the side id).
    void storeData(kestrel::IStore& store) const override;

private:
    explicit CoverTypeMagnet(const Side& side);
    const Side* side_;
};

}  // namespace match3
