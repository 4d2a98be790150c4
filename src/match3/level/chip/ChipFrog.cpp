/*
 * Hands out one shared frog kind per colour, trait and level, made on first request and never
 * freed, so kinds can be compared by address.
 */
#include "match3/level/chip/ChipFrog.h"

#include <array>
#include <vector>

#include "match3/level/Color.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

ChipFrog::ChipFrog(const Color& color, int32_t trait, int32_t level)
    : ChipType(ChipID::ID_FROG), color_(&color), trait_(trait), level_(level) {}

const ChipFrog& ChipFrog::Get(const Color& color, int32_t trait, int32_t level) {
    // Both checks come before the casts to size_t below, where a negative value would become a
    // huge index. With TRAIT_MAX at 0, only trait 0 passes.
    if (trait < TRAIT_NORMAL || trait > TRAIT_MAX)
        throw LevelDataError("invalid_frog_trait",
                             "Frog trait '" + std::to_string(trait) + "' is out of bounds");
    if (level < 0 || level >= MaxLevels)
        throw LevelDataError("invalid_frog_level",
                             "Frog level '" + std::to_string(level) + "' is out of bounds");
    // By trait, then level; each colour row grows to the colour id on demand.
    using Row = std::vector<const ChipFrog*>;
    static auto* table = new std::array<std::array<Row, MaxLevels>, TRAIT_MAX + 1>();
    Row& row = (*table)[static_cast<size_t>(trait)][static_cast<size_t>(level)];
    const auto slot = static_cast<size_t>(color.id);
    // Colour id 3 in an empty row grows it to four null slots; a later id 1 fits without growing.
    if (row.size() <= slot)
        row.resize(slot + 1, nullptr);
    if (!row[slot])
        row[slot] = new ChipFrog(color, trait, level);
    return *row[slot];
}

std::string ChipFrog::getName() const {
    return "Frog(" + std::string(color_->getName()) + ", " + std::to_string(level_) + ", " +
           std::to_string(trait_) + ")";
}

void ChipFrog::storeData(kestrel::IStore& store) const {
    store.storeInt("color", color_->id);
    store.storeInt("level", level_);
    // The normal trait is left out; ChipRegistry::Read takes a missing "trait" as 0.
    if (trait_ != TRAIT_NORMAL)
        store.storeInt("trait", trait_);
}

}  // namespace match3
