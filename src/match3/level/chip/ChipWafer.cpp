/*
 * Ties the levelled chip kind to the wafer's id.
 */
#include "match3/level/chip/ChipWafer.h"

#include "match3/level/chip/ChipID.h"

namespace match3 {

ChipWafer::ChipWafer(int32_t level) : ChipTypeLevelled(ChipID::ID_WAFER, level) {}

}  // namespace match3
