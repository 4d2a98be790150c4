#pragma once
// The line chip kind of one colour and direction.

#include "match3/level/chip/ChipColored.h"

namespace match3 {

class Direction;

class ChipLine : public ChipColored {
public:
    ChipLine(bool fishy, const Color& color, const Direction& direction);
    const Direction& direction() const { return *direction_; }
    // "line(" + colour name + "," + direction id + ")".
    std::string getName() const override;

protected:
    // The coloured keys, then "dir" (true for horizontal).
    void storeData(kestrel::IStore& store) const override;

private:
    const Direction* direction_;
};

}  // namespace match3
