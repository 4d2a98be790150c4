#pragma once
// The colourless bonus of the default set that clears one colour through a singularity; melded with
// another omni or a tint it sets off a board-wide nuke. Pooled.

#include "match3/engine/field/chip/MundaneChip.h"

namespace match3 {

class OmniChip final : public MundaneChip {
public:
    static OmniChip* Make(Field& field);

    void dispose() override;
    std::string getDescription() const override { return "omni"; }
    std::string getID() const override { return "omni"; }
    const ChipKind* getKind() const override;

protected:
    void initialize(Field& field) override;
};

}  // namespace match3
