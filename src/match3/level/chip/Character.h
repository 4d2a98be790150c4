#pragma once
// A named figure that a level can place as a chip. Each character is made together with its
// chip kind and enters the registry from id to character; Bear ("bear") is the one character.
// Characters live for the whole process.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace match3 {

class ChipCharacter;

class Character {
public:
    static Character& Bear();
    // The character with that id, or none.
    static Character* Find(std::string_view id);
    // All characters, setting each one's index to its position in the list.
    static std::vector<Character*> CreateAllCharacters();

    const std::string& id() const { return id_; }
    int32_t index() const { return index_; }
    const ChipCharacter& characterChip() const { return *chip_; }
    // The text form of a character is its id.
    const std::string& toString() const { return id_; }

    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

private:
    explicit Character(std::string_view id);
    std::string id_;
    int32_t index_ = 0;
    const ChipCharacter* chip_;
};

}  // namespace match3
