#pragma once
// The food chip kind of one level (0 to 2). Made only by ChipRegistry.

#include <cstdint>
#include <string>

#include "match3/level/chip/ChipTypeLevelled.h"

namespace match3 {

class ChipFood final : public ChipTypeLevelled {
public:
    // Unlike the other levelled kinds, with a space before the bracket: "food (2)".
    std::string getName() const override;

private:
    friend class ChipRegistry;
    explicit ChipFood(int32_t level);
};

}  // namespace match3
