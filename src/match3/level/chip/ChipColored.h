#pragma once
// A mundane chip kind of one colour: "normal", "mine", "bomb" and "tint".

#include "match3/level/chip/ChipMundane.h"

namespace match3 {

class Color;

class ChipColored : public ChipMundane {
public:
    ChipColored(std::string_view id, bool fishy, const Color& color)
        : ChipMundane(id, fishy), color_(&color) {}
    const Color& color() const { return *color_; }
    const ChipColored* asColored() const override { return this; }
    // id + "(" + colour name + ")".
    std::string getName() const override;

protected:
    // The mundane keys, then "color" (the colour id).
    void storeData(kestrel::IStore& store) const override;

private:
    const Color* color_;
};

}  // namespace match3
