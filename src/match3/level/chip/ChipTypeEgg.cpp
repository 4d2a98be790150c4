#include "match3/level/chip/ChipTypeEgg.h"

#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

ChipTypeEgg::ChipTypeEgg(int32_t level) : ChipType(ChipID::ID_EGG), level_(level) {}

std::string ChipTypeEgg::getName() const {
    return id() + "(" + std::to_string(level_) + ")";
}

void ChipTypeEgg::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
