#pragma once
// The chip colours, compared by identity. `id` is the number level files and Lua carry;
// per-colour arrays are indexed by get_index(), the position in ALL.

#include <array>
#include <cstdint>
#include <string_view>

namespace match3 {

class Color {
public:
    static const Color Colorless;
    static const Color Super;
    static const Color Purple;
    static const Color Blue;
    static const Color Green;
    static const Color Orange;
    static const Color Red;
    static const Color Yellow;

    static constexpr int32_t Count = 8;
    static constexpr int32_t COLORS_EXACT_COUNT = 6;
    static constexpr int32_t ColorSuperID = 31;

    // colorless, super, purple, blue, green, orange, red, yellow.
    static const std::array<const Color*, Count> ALL;
    // purple, blue, green, orange, red, yellow.
    static const std::array<const Color*, COLORS_EXACT_COUNT> Exacts;

    // The exact colour with 0-based index i; LevelDataError "invalid_color_index" for i
    // outside 0..5.
    static const Color& Exact(int32_t i);
    // 0 colorless, 1..6 the exact colours, 31 super; LevelDataError "invalid_color_index"
    // for any other id.
    static const Color& Parse(int32_t id);
    // The colour with that id; nullptr when there is none.
    static const Color* ByID(int32_t id);

    std::string_view getName() const { return name; }
    int32_t get_index() const { return index; }
    int32_t exact_index() const { return id - 1; }
    bool is_exact() const { return id >= 1 && id <= COLORS_EXACT_COUNT; }

    int32_t id;
    std::string_view name;
    uint32_t rgbValue;
    int32_t index;

    constexpr Color(int32_t id, std::string_view name, uint32_t rgbValue, int32_t index)
        : id(id), name(name), rgbValue(rgbValue), index(index) {}
    Color(const Color&) = delete;
    Color& operator=(const Color&) = delete;
};

inline constexpr Color Color::Colorless{0, "colorless", 0xFFFFFF, 0};
inline constexpr Color Color::Super{31, "super", 0x1493FF, 1};
inline constexpr Color Color::Purple{1, "purple", 0xD725FF, 2};
inline constexpr Color Color::Blue{2, "blue", 0x209BFF, 3};
inline constexpr Color Color::Green{3, "green", 0x50E221, 4};
inline constexpr Color Color::Orange{4, "orange", 0xFF8C06, 5};
inline constexpr Color Color::Red{5, "red", 0xEC291F, 6};
inline constexpr Color Color::Yellow{6, "yellow", 0xFFF238, 7};

inline constexpr std::array<const Color*, Color::Count> Color::ALL{
    &Color::Colorless, &Color::Super,  &Color::Purple, &Color::Blue,
    &Color::Green,     &Color::Orange, &Color::Red,    &Color::Yellow};
inline constexpr std::array<const Color*, Color::COLORS_EXACT_COUNT> Color::Exacts{
    &Color::Purple, &Color::Blue, &Color::Green, &Color::Orange, &Color::Red, &Color::Yellow};

}  // namespace match3
