/*
 * Builds each character with its chip and lists it in a process-wide registry that lookups by id
 * walk.
 */
#include "match3/level/chip/Character.h"

#include "match3/level/chip/ChipCharacter.h"

namespace match3 {
namespace {
// Every character made, in the order they were made.
std::vector<Character*>& made() {
    static auto* list = new std::vector<Character*>();
    return *list;
}
}  // namespace

// The chip keeps only the address of this character, which is not fully built yet.
Character::Character(std::string_view id) : id_(id), chip_(new ChipCharacter(*this)) {
    made().push_back(this);
}

Character& Character::Bear() {
    static Character* bear = new Character("bear");
    return *bear;
}

Character* Character::Find(std::string_view id) {
    // Registers Bear before the search; otherwise a first lookup of "bear" would find an empty
    // list.
    Bear();
    for (Character* c : made())
        if (c->id_ == id)
            return c;
    return nullptr;
}

std::vector<Character*> Character::CreateAllCharacters() {
    std::vector<Character*> all{&Bear()};
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->index_ = static_cast<int32_t>(i);
    return all;
}

}  // namespace match3
