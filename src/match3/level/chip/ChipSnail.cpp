/*
 * Makes one snail kind per colour and hands out the same object for the same colour each time, so
 * kinds can be compared by address. Get builds the whole table on its first call, and the stored
 * form carries the colour's id.
 */
#include "match3/level/chip/ChipSnail.h"

#include <array>

#include "match3/level/Color.h"
#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

ChipSnail::ChipSnail(const Color& color) : ChipType(ChipID::ID_SNAIL), color_(&color) {}

const ChipSnail& ChipSnail::Get(const Color& color) {
    // The static's initialiser runs once, even with several threads calling. Table and kinds stay
    // allocated for the rest of the run, so returned references remain valid.
    static const std::array<const ChipSnail*, Color::Count>* table = [] {
        auto* t = new std::array<const ChipSnail*, Color::Count>();
        for (const Color* c : Color::ALL)
            (*t)[static_cast<size_t>(c->get_index())] = new ChipSnail(*c);
        return t;
    }();
    return *(*table)[static_cast<size_t>(color.get_index())];
}

std::string ChipSnail::getName() const {
    return "Snail(" + std::string(color_->getName()) + ")";
}

void ChipSnail::storeData(kestrel::IStore& store) const {
    // Writes the colour's id, whereas the table in Get is keyed by get_index().
    store.storeInt("color", color_->id);
}

}  // namespace match3
