/*
 * Names and stores a bird kind by its state number, 0 for awake and 1 for sleepy.
 */
#include "match3/level/chip/ChipTypeBird.h"

#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

// Takes the state unchecked; ChipRegistry::Bird keeps it in range.
ChipTypeBird::ChipTypeBird(int32_t state) : ChipType(ChipID::ID_BIRD), state_(state) {}

std::string ChipTypeBird::getName() const {
    return "Bird(" + std::to_string(state_) + ")";
}

void ChipTypeBird::storeData(kestrel::IStore& store) const {
    store.storeInt("state", state_);
}

}  // namespace match3
