#pragma once
// The wafer chip kind of one level (0 to 4). Made only by ChipRegistry.

#include <cstdint>

#include "match3/level/chip/ChipTypeLevelled.h"

namespace match3 {

class ChipWafer final : public ChipTypeLevelled {
private:
    friend class ChipRegistry;
    explicit ChipWafer(int32_t level);
};

}  // namespace match3
