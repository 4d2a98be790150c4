#pragma once
// The character chip (the bear) that walks the road and eats food.

#include "match3/engine/field/chip/Chip.h"

namespace match3 {

class Character;

class CharacterChip : public Chip {
public:
    // Chooses where the character walks next; called with every full scan.
    void decideDirection(Field& field) override { (void)field; }
};

}  // namespace match3
