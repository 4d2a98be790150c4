#pragma once
// The water fish chip kind of one colour.

#include "match3/level/chip/ChipType.h"

namespace match3 {

class Color;

class ChipWaterFish : public ChipType {
public:
    // The kind of that colour; the first call makes one for every colour of Color::ALL.
    static const ChipWaterFish& Get(const Color& color);

    const Color& color() const { return *color_; }
    // "WaterFish(" + colour name + ")".
    std::string getName() const override;

protected:
    // "color" (the colour id).
    void storeData(kestrel::IStore& store) const override;

private:
    explicit ChipWaterFish(const Color& color);
    const Color* color_;
};

}  // namespace match3
