/*
 * Ties the levelled chip kind to the egg's id.
 */
#include "match3/level/chip/ChipTypeEgg.h"

#include "match3/level/chip/ChipID.h"

namespace match3 {

ChipTypeEgg::ChipTypeEgg(int32_t level) : ChipTypeLevelled(ChipID::ID_EGG, level) {}

}  // namespace match3
