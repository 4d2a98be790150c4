#include "match3/level/chip/ChipWafer.h"

#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

ChipWafer::ChipWafer(int32_t level) : ChipType(ChipID::ID_WAFER), level_(level) {}

std::string ChipWafer::getName() const {
    return id() + "(" + std::to_string(level_) + ")";
}

void ChipWafer::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
