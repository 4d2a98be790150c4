#pragma once
// The bonus kind a chip reports through getKind, with the order that ranks bonus kinds for
// match detection, combos and hints. A closed set compared by identity; an alternate kind
// ranks equal to its default twin.

#include <cstdint>
#include <string_view>

namespace match3 {

class ChipKind {
public:
    static const ChipKind Regular;
    static const ChipKind Mine;
    static const ChipKind Line;
    static const ChipKind Bomb;
    static const ChipKind Omni;
    static const ChipKind Tint;
    static const ChipKind AltMine;
    static const ChipKind AltLine;
    static const ChipKind AltBomb;
    static const ChipKind AltOmni;

    // False when left is none; else true when right is none; else whether left's order is
    // strictly greater, so a caller keeping the greater of two keeps the first of equals.
    static bool Greater(const ChipKind* left, const ChipKind* right);
    // The sign orders the kinds, none lowest; equal orders compare 0.
    static int32_t Compare(const ChipKind* left, const ChipKind* right);
    // The kind with that id, or none.
    static const ChipKind* Find(std::string_view id);

    ChipKind(const ChipKind&) = delete;
    ChipKind& operator=(const ChipKind&) = delete;
    constexpr ChipKind(std::string_view id, int32_t order) : id(id), order(order) {}

    const std::string_view id;
    const int32_t order;
};

inline constexpr ChipKind ChipKind::Regular{"regular", 0};
inline constexpr ChipKind ChipKind::Mine{"mine", 1};
inline constexpr ChipKind ChipKind::Line{"line", 2};
inline constexpr ChipKind ChipKind::Bomb{"bomb", 3};
inline constexpr ChipKind ChipKind::Omni{"omni", 4};
inline constexpr ChipKind ChipKind::Tint{"tint", 5};
inline constexpr ChipKind ChipKind::AltMine{"altmine", 1};
inline constexpr ChipKind ChipKind::AltLine{"altline", 2};
inline constexpr ChipKind ChipKind::AltBomb{"altbomb", 3};
inline constexpr ChipKind ChipKind::AltOmni{"altomni", 4};

}  // namespace match3
