#pragma once
// The type of a board position, compared by identity.

#include <array>
#include <string_view>

namespace match3 {

class CellType {
public:
    // A board cell.
    static const CellType Normal;
    // No board cell; falling chips pass through along the cell's direction.
    static const CellType Fallthrough;
    // No board cell and nothing passes.
    static const CellType Blocked;
    // A board cell marked as fall-away.
    static const CellType FallAway;

    static const std::array<const CellType*, 4> All;

    // The type with that id; nullptr otherwise.
    static const CellType* Find(std::string_view id);

    std::string_view id;

    constexpr explicit CellType(std::string_view id) : id(id) {}
    CellType(const CellType&) = delete;
    CellType& operator=(const CellType&) = delete;
};

inline constexpr CellType CellType::Normal{"normal"};
inline constexpr CellType CellType::Fallthrough{"fallthrough"};
inline constexpr CellType CellType::Blocked{"blocked"};
inline constexpr CellType CellType::FallAway{"fallaway"};
inline constexpr std::array<const CellType*, 4> CellType::All{
    &CellType::Normal, &CellType::Fallthrough, &CellType::Blocked, &CellType::FallAway};

}  // namespace match3
