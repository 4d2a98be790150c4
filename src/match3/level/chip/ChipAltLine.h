#pragma once
// The line bonus chip of the alternate bonus rules, horizontal or vertical. Made only by
// ChipRegistry; its name is the id alone.

#include "match3/level/chip/ChipType.h"

namespace match3 {

class Direction;

class ChipAltLine : public ChipType {
public:
    const Direction& direction() const { return *direction_; }

protected:
    // "dir" (true for horizontal).
    void storeData(kestrel::IStore& store) const override;

private:
    friend class ChipRegistry;
    explicit ChipAltLine(const Direction& direction);
    const Direction* direction_;
};

}  // namespace match3
