/*
 * Interns one cookie kind per level, made when that level is first asked for and kept from then
 * on.
 */
#include "match3/level/chip/ChipTypeCookie.h"

#include <array>

#include "match3/level/LevelErrors.h"
#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

ChipTypeCookie::ChipTypeCookie(int32_t level) : ChipType(ChipID::ID_COOKIE), level_(level) {}

const ChipTypeCookie& ChipTypeCookie::Get(int32_t level) {
    // MaxLevel is a count, so 2 passes and 3 throws. The check must come before the cast to
    // size_t, which would turn -1 into a huge index.
    if (level < 0 || level >= MaxLevel)
        throw LevelDataError("invalid_cookie_level",
                             "Cookie level '" + std::to_string(level) + "' is out of bounds");
    static auto* table = new std::array<const ChipTypeCookie*, MaxLevel>();
    // A reference into the table, so the assignment below fills the entry itself. The entries
    // start as null because the array is value-initialised.
    const ChipTypeCookie*& slot = (*table)[static_cast<size_t>(level)];
    if (!slot)
        slot = new ChipTypeCookie(level);
    return *slot;
}

std::string ChipTypeCookie::getName() const {
    return id() + "(" + std::to_string(level_) + ")";
}

void ChipTypeCookie::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
}

}  // namespace match3
