#pragma once
// A sausage piece pointing to one straight side. Pieces pointing left or right lie on the
// horizontal sausage layer, the others on the vertical one, so a cell can hold one of each.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class Side;

class CoverTypeSausage : public CoverType {
public:
    // A side that is not straight fails with LevelParseError "invalid_sausage_side".
    static const CoverTypeSausage& Get(const Side& side);

    const Side& side() const { return *side_; }
    int32_t getLayer() const override;

protected:
    // "side" (the side id).
    void storeData(kestrel::IStore& store) const override;

private:
    explicit CoverTypeSausage(const Side& side);
    const Side* side_;
};

}  // namespace match3
