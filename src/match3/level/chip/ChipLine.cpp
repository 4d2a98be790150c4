/*
 * Extends the coloured kind with a direction, shown in the name by its id and in the store as a
 * boolean.
 */
#include "match3/level/chip/ChipLine.h"

#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

ChipLine::ChipLine(bool fishy, const Color& color, const Direction& direction)
    : ChipColored(ChipID::ID_LINE, fishy, color), direction_(&direction) {}

std::string ChipLine::getName() const {
    return id() + "(" + std::string(color().getName()) + "," + std::string(direction_->id) + ")";
}

void ChipLine::storeData(kestrel::IStore& store) const {
    ChipColored::storeData(store);
    // Compared by address, so direction_ must refer to one of Direction's shared objects.
    store.storeBoolean("dir", direction_ == &Direction::Horizontal);
}

}  // namespace match3
