/*
 * Sets up the alternate line chip and stores its direction as one boolean, told by address: only
 * the shared Direction::Horizontal object gives true.
 */
#include "match3/level/chip/ChipAltLine.h"

#include "match3/level/Direction.h"
#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

ChipAltLine::ChipAltLine(const Direction& direction)
    : ChipType(ChipID::ID_ALTLINE), direction_(&direction) {}

void ChipAltLine::storeData(kestrel::IStore& store) const {
    store.storeBoolean("dir", direction_ == &Direction::Horizontal);
}

}  // namespace match3
