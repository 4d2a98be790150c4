/*
 * Passes the food id and level to the levelled base and spells the name.
 */
#include "match3/level/chip/ChipFood.h"

#include "match3/level/chip/ChipID.h"

namespace match3 {

ChipFood::ChipFood(int32_t level) : ChipTypeLevelled(ChipID::ID_FOOD, level) {}

std::string ChipFood::getName() const {
    return id() + " (" + std::to_string(level()) + ")";
}

}  // namespace match3
