#pragma once
// The chip kind of one character; made by its Character and refers back to it.

#include "match3/level/chip/ChipType.h"

namespace match3 {

class Character;

class ChipCharacter : public ChipType {
public:
    const Character& character() const { return *character_; }
    // id + "(" + character id + ")".
    std::string getName() const override;

protected:
    // "chr" (string id: the character's id).
    void storeData(kestrel::IStore& store) const override;

private:
    friend class Character;
    explicit ChipCharacter(const Character& character);
    const Character* character_;
};

}  // namespace match3
