/*
 * Interns coloured stones by colour and level in a table that grows on demand. Get validates both
 * values, finds the slot and creates the stone if the slot is still empty.
 */
#include "match3/level/cover/CoverTypeColoredStone.h"

#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/level/Color.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IStore.h"

namespace match3 {

CoverTypeColoredStone::CoverTypeColoredStone(const Color& color, int32_t level)
    : CoverType(ID_COLOREDSTONE), color_(&color), level_(level) {}

const CoverTypeColoredStone& CoverTypeColoredStone::Get(const Color& color, int32_t level) {
    // Checked first because a level of 4 would land in the next colour's slots.
    if (level < 0 || level > MaxLevel)
        throw kestrel::Error("invalid level " + std::to_string(level));
    if (!color.is_exact())
        throw kestrel::Error("invalid non-exact color " + std::string(color.getName()));
    static auto* table = new std::vector<const CoverTypeColoredStone*>();
    // Four slots per colour: colour index 2 at level 3 is 2 * 4 + 3 = 11.
    const auto slot = static_cast<size_t>(color.get_index() * (MaxLevel + 1) + level);
    // Growing moves only the pointers, so stones already handed out stay where they are. New slots
    // are null.
    if (table->size() <= slot)
        table->resize(slot + 1, nullptr);
    if (!(*table)[slot])
        (*table)[slot] = new CoverTypeColoredStone(color, level);
    return *(*table)[slot];
}

int32_t CoverTypeColoredStone::getLayer() const {
    return CoverLayer::Stone;
}

void CoverTypeColoredStone::storeData(kestrel::IStore& store) const {
    store.storeInt("level", level_);
    store.storeInt("color", color_->id);
}

}  // namespace match3
