#pragma once
// The energy cube: a subchip that flows under the chips towards its collectors. Pooled.

#include "match3/engine/field/subchip/Subchip.h"

namespace match3 {

class SubchipEnergycube final : public Subchip {
public:
    static SubchipEnergycube* Make();

    void dispose() override;
    bool isEnergycube() const override { return true; }
};

}  // namespace match3
