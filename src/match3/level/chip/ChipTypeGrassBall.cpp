/*
 * Interns one grass ball kind per pair of type and level, made on first request. Unlike the
 * cookie's Get, a pair outside the table gives null instead of an exception, so callers must check
 * the result.
 */
#include "match3/level/chip/ChipTypeGrassBall.h"

#include <array>

#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

ChipTypeGrassBall::ChipTypeGrassBall(int32_t type, int32_t level)
    : ChipType(ChipID::ID_GRASSBALL), type_(type), level_(level) {}

const ChipTypeGrassBall* ChipTypeGrassBall::Get(int32_t type, int32_t level) {
    if (type < TYPE_NORMAL || type > TYPE_PINK || level < 0 || level >= MaxLevels)
        return nullptr;
    static auto* table = new std::array<const ChipTypeGrassBall*, 3 * MaxLevels>();
    // Rows of MaxLevels entries, one row per type: type 2, level 1 gives 2 * 2 + 1 = 5, the last
    // of the 6 slots.
    const ChipTypeGrassBall*& slot = (*table)[static_cast<size_t>(type * MaxLevels + level)];
    if (!slot)
        slot = new ChipTypeGrassBall(type, level);
    return slot;
}

// The type is left out, so a normal and a pink ball of level 1 have the same name.
std::string ChipTypeGrassBall::getName() const {
    return id() + "(" + std::to_string(level_) + ")";
}

void ChipTypeGrassBall::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
    store.storeInt("type", type_);
}

}  // namespace match3
