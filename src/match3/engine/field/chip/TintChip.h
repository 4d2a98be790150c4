#pragma once
// The tint bonus of the default set: a coloured chip that paints the chips of one or two colours
// into its own colour through a singularity. Pooled.

#include "match3/engine/field/chip/ColorChip.h"

namespace match3 {

class TintChip final : public ColorChip {
public:
    static TintChip* Make(Field& field);

    void dispose() override;
    std::string getDescription() const override { return "tint"; }
    std::string getID() const override { return "tint"; }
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
