#pragma once
// The snail chip kind of one colour. A snail is placed with container data saying what it holds.

#include "match3/level/chip/ChipType.h"

namespace match3 {

class Color;

class ChipSnail : public ChipType {
public:
    // The kind of that colour; the first call makes one for every colour of Color::ALL.
    static const ChipSnail& Get(const Color& color);

    const Color& color() const { return *color_; }
    // "Snail(" + colour name + ")".
    std::string getName() const override;

protected:
    // "color" (the colour id).
    void storeData(kestrel::IStore& store) const override;

private:
    explicit ChipSnail(const Color& color);
    const Color* color_;
};

}  // namespace match3
