#pragma once
// The egg chip kind of one level (0 to 4). An egg is placed with container data saying what it
// holds. Made only by ChipRegistry.

#include <cstdint>

#include "match3/level/chip/ChipTypeLevelled.h"

namespace match3 {

class ChipTypeEgg final : public ChipTypeLevelled {
private:
    friend class ChipRegistry;
    explicit ChipTypeEgg(int32_t level);
};

}  // namespace match3
