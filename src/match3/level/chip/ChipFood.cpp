#include "match3/level/chip/ChipFood.h"

#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

ChipFood::ChipFood(int32_t level) : ChipType(ChipID::ID_FOOD), level_(level) {}

std::string ChipFood::getName() const {
    return id() + " (" + std::to_string(level_) + ")";
}

void ChipFood::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
