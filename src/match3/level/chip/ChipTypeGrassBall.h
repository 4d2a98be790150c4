#pragma once
// The grass ball chip kind of one type (normal, double, pink) and level (0 or 1).

#include <cstdint>

#include "match3/level/chip/ChipType.h"

namespace match3 {

class ChipTypeGrassBall : public ChipType {
public:
    static constexpr int32_t TYPE_NORMAL = 0;
    static constexpr int32_t TYPE_DOUBLE = 1;
    static constexpr int32_t TYPE_PINK = 2;
    // The number of levels (0 and 1).
    static constexpr int32_t MaxLevels = 2;

    // None unless 0 <= type < 3 and 0 <= level < 2.
    static const ChipTypeGrassBall* Get(int32_t type, int32_t level);

    int32_t type() const { return type_; }
    int32_t level() const { return level_; }
    // id + "(" + level + ")".
    std::string getName() const override;

protected:
    // "level", then "type".
    void storeData(kestrel::IStore& store) const override;

private:
    ChipTypeGrassBall(int32_t type, int32_t level);
    int32_t type_;
    int32_t level_;
};

}  // namespace match3
