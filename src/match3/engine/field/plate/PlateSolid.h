#pragma once
// An unbreakable plate: it reacts to nothing and stays for the whole play. Saved as "solid".

#include "match3/engine/field/plate/Plate.h"

namespace match3 {

class PlateSolid : public PooledPlate<PlateSolid> {
public:
    static PlateSolid* Make();
    static PlateSolid* Read(kestrel::IRead& archive);

    void dispose() override;
    std::string getID() const override { return "solid"; }
    std::string getDescription() const override { return "solid"; }
};

}  // namespace match3
