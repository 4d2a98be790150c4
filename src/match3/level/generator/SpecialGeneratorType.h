/*
 * Defines a fixed set of shared constants, each joining an address that identifies a kind with the
 * text id used in level files. Find leads from the text to the constant by way of All, and the id
 * member leads back to the text when a level is stored.
 */
#pragma once
// The kinds of special items a level adds during play, compared by identity.

#include <array>
#include <string_view>

namespace match3 {

class SpecialGeneratorType {
public:
    // Only declared const here, because the class is still incomplete at this point; the constexpr
    // definitions follow the class.
    static const SpecialGeneratorType Diamonds;
    static const SpecialGeneratorType Fish;
    static const SpecialGeneratorType Food_1;
    static const SpecialGeneratorType Food_2;
    static const SpecialGeneratorType Food_3;
    static const SpecialGeneratorType GoldTile;
    static const SpecialGeneratorType Stone;
    static const SpecialGeneratorType WaterFish;
    static const SpecialGeneratorType Custom1;
    static const SpecialGeneratorType Custom2;
    static const SpecialGeneratorType Custom3;

    // diamonds, fish, food_1, food_2, food_3, stone, tile, waterfish, custom1..3.
    static const std::array<const SpecialGeneratorType*, 11> All;

    // The type with that id ("food" is Food_1); nullptr otherwise.
    static const SpecialGeneratorType* Find(std::string_view id);

    // Does not own its text. The ids below are string literals, which last for the whole process.
    std::string_view id;

    constexpr explicit SpecialGeneratorType(std::string_view id) : id(id) {}
    // A copy would have the same id but another address, and so would fail a comparison by
    // identity.
    SpecialGeneratorType(const SpecialGeneratorType&) = delete;
    SpecialGeneratorType& operator=(const SpecialGeneratorType&) = delete;
};

// Inline gives the constant one address in all translation units that include this header, which
// identity comparison needs.
inline constexpr SpecialGeneratorType SpecialGeneratorType::Diamonds{"diamonds"};
inline constexpr SpecialGeneratorType SpecialGeneratorType::Fish{"fish"};
inline constexpr SpecialGeneratorType SpecialGeneratorType::Food_1{"food_1"};
inline constexpr SpecialGeneratorType SpecialGeneratorType::Food_2{"food_2"};
inline constexpr SpecialGeneratorType SpecialGeneratorType::Food_3{"food_3"};
// The stored id is "tile", unlike the member's name.
inline constexpr SpecialGeneratorType SpecialGeneratorType::GoldTile{"tile"};
inline constexpr SpecialGeneratorType SpecialGeneratorType::Stone{"stone"};
inline constexpr SpecialGeneratorType SpecialGeneratorType::WaterFish{"waterfish"};
inline constexpr SpecialGeneratorType SpecialGeneratorType::Custom1{"custom1"};
inline constexpr SpecialGeneratorType SpecialGeneratorType::Custom2{"custom2"};
inline constexpr SpecialGeneratorType SpecialGeneratorType::Custom3{"custom3"};

// A new kind needs an entry here, or Find never returns it. The size must grow with the list in
// both places: a size larger than the list leaves null pointers at the end, which Find would
// dereference.
inline constexpr std::array<const SpecialGeneratorType*, 11> SpecialGeneratorType::All{
    &SpecialGeneratorType::Diamonds, &SpecialGeneratorType::Fish,
    &SpecialGeneratorType::Food_1,   &SpecialGeneratorType::Food_2,
    &SpecialGeneratorType::Food_3,   &SpecialGeneratorType::Stone,
    &SpecialGeneratorType::GoldTile, &SpecialGeneratorType::WaterFish,
    &SpecialGeneratorType::Custom1,  &SpecialGeneratorType::Custom2,
    &SpecialGeneratorType::Custom3};

}  // namespace match3
