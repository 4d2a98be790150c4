/*
 * Makes one water fish kind per colour and returns the same object for the same colour each time,
 * so kinds can be compared by address. The first Get fills the table for all colours, and the
 * stored form carries the colour's id.
 */
#include "match3/level/chip/ChipWaterFish.h"

#include <array>

#include "match3/level/Color.h"
#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

ChipWaterFish::ChipWaterFish(const Color& color) : ChipType(ChipID::ID_WATERFISH), color_(&color) {}

const ChipWaterFish& ChipWaterFish::Get(const Color& color) {
    // Initialised once, even with several threads calling, and never freed, so returned references
    // stay valid.
    static const std::array<const ChipWaterFish*, Color::Count>* table = [] {
        auto* t = new std::array<const ChipWaterFish*, Color::Count>();
        for (const Color* c : Color::ALL)
            (*t)[static_cast<size_t>(c->get_index())] = new ChipWaterFish(*c);
        return t;
    }();
    // The colour's index must be below Color::Count, as the lookup has no bounds check.
    return *(*table)[static_cast<size_t>(color.get_index())];
}

std::string ChipWaterFish::getName() const {
    return "WaterFish(" + std::string(color_->getName()) + ")";
}

void ChipWaterFish::storeData(kestrel::IStore& store) const {
    store.storeInt("color", color_->id);
}

}  // namespace match3
