#pragma once
// The bomb bonus of the default set: a coloured chip that explodes around its cell when activated
// and once more in the turn's post-turn phase. Pooled.

#include "match3/engine/field/chip/ColorChip.h"

namespace match3 {

class BombChip final : public ColorChip {
public:
    static BombChip* Make(Field& field);

    void dispose() override;
    std::string getDescription() const override { return "bomb"; }
    std::string getID() const override { return "bomb"; }
    const ChipKind* getKind() const override;

protected:
    void initialize(Field& field) override;
};

}  // namespace match3
