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

protected:
    void initialize(Field& field) override;
};

}  // namespace match3
