#pragma once
// The eight neighbour directions of a cell, compared by identity. Indices run clockwise from
// right as seen on screen (rows grow downward); the bit of a side is 1 << index, so sets of
// sides are 8-bit masks.

#include <array>
#include <cstdint>
#include <string_view>

#include "match3/level/Direction.h"

namespace match3 {

class Side {
public:
    static const Side Right;
    static const Side RightBottom;
    static const Side Bottom;
    static const Side LeftBottom;
    static const Side Left;
    static const Side LeftTop;
    static const Side Top;
    static const Side RightTop;

    // All eight in index order.
    static const std::array<const Side*, 8> CW;
    // The edge sides right, bottom, left, top; a side's position here is its straightIndex.
    static const std::array<const Side*, 4> PrimaryCW;
    // righttop, lefttop, leftbottom, rightbottom.
    static const std::array<const Side*, 4> DiagonalCW;

    // The side whose id equals the text exactly; nullptr otherwise.
    static const Side* Find(std::string_view id);
    // The side of a one-cell step; nullptr for (0, 0) or a component outside -1..+1.
    static const Side* ByOffset(int32_t offsetRow, int32_t offsetColumn);
    static const Side& Opposite(const Side& side) { return *CW[(side.index + 4) & 7]; }
    // Moves bit i of an 8-bit side mask to bit (i + 4) mod 8.
    static uint32_t MaskMirror(uint32_t mask) { return ((mask >> 4) | (mask << 4)) & 255u; }
    // Bit j is set when bit j - 1 or bit j + 1 (mod 8) of the mask is set.
    static uint32_t MaskToNeighbours(uint32_t mask);

    int32_t straightIndex() const { return index >> 1; }

    std::string_view id;
    int32_t index;
    uint32_t bit;
    bool straight;
    const Direction* direction;
    int32_t offsetRow;
    int32_t offsetColumn;

    constexpr Side(std::string_view id, int32_t index, int32_t offsetRow, int32_t offsetColumn,
                   const Direction* direction)
        : id(id),
          index(index),
          bit(1u << index),
          straight((index & 1) == 0),
          direction(direction),
          offsetRow(offsetRow),
          offsetColumn(offsetColumn) {}
    Side(const Side&) = delete;
    Side& operator=(const Side&) = delete;
};

inline constexpr Side Side::Right{"right", 0, 0, 1, &Direction::Horizontal};
inline constexpr Side Side::RightBottom{"rightbottom", 1, 1, 1, nullptr};
inline constexpr Side Side::Bottom{"bottom", 2, 1, 0, &Direction::Vertical};
inline constexpr Side Side::LeftBottom{"leftbottom", 3, 1, -1, nullptr};
inline constexpr Side Side::Left{"left", 4, 0, -1, &Direction::Horizontal};
inline constexpr Side Side::LeftTop{"lefttop", 5, -1, -1, nullptr};
inline constexpr Side Side::Top{"top", 6, -1, 0, &Direction::Vertical};
inline constexpr Side Side::RightTop{"righttop", 7, -1, 1, nullptr};

inline constexpr std::array<const Side*, 8> Side::CW{
    &Side::Right, &Side::RightBottom, &Side::Bottom, &Side::LeftBottom,
    &Side::Left,  &Side::LeftTop,     &Side::Top,    &Side::RightTop};
inline constexpr std::array<const Side*, 4> Side::PrimaryCW{&Side::Right, &Side::Bottom,
                                                            &Side::Left, &Side::Top};
inline constexpr std::array<const Side*, 4> Side::DiagonalCW{&Side::RightTop, &Side::LeftTop,
                                                             &Side::LeftBottom, &Side::RightBottom};

}  // namespace match3
