/*
 * Names and stores a character chip by its character's id, so the character must outlive the chip;
 * for "bear" the name is "character(bear)".
 */
#include "match3/level/chip/ChipCharacter.h"

#include "match3/level/chip/Character.h"
#include "match3/level/chip/ChipID.h"
#include "serialize/IStore.h"

namespace match3 {

ChipCharacter::ChipCharacter(const Character& character)
    : ChipType(ChipID::ID_CHARACTER), character_(&character) {}

std::string ChipCharacter::getName() const {
    return id() + "(" + character_->id() + ")";
}

void ChipCharacter::storeData(kestrel::IStore& store) const {
    store.storeStringID("chr", character_->id());
}

}  // namespace match3
