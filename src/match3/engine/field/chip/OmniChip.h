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

    int32_t type() const { return type_; }
    EngineCell* fusedCell() const { return fusedCell_; }
    int32_t get_fused_color_mask() const { return colorMask_; }

protected:
    void initialize(Field& field) override;

private:
    int32_t type_ = 0;
    int32_t colorMask_ = 0;
    EngineCell* fusedCell_ = nullptr;
};

}  // namespace match3
