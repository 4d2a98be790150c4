#pragma once
// The two line directions of the grid, compared by identity. Each carries the step along the
// line (rows grow downward, columns to the right).

#include <cstdint>
#include <string_view>

namespace match3 {

class Direction {
public:
    static const Direction Horizontal;
    static const Direction Vertical;

    // "horizontal" or "vertical"; nullptr for any other text.
    static const Direction* Find(std::string_view id);

    // The other direction.
    const Direction& orthogonal() const { return this == &Horizontal ? Vertical : Horizontal; }

    std::string_view id;
    int32_t offsetRow;
    int32_t offsetColumn;

    constexpr Direction(std::string_view id, int32_t offsetRow, int32_t offsetColumn)
        : id(id), offsetRow(offsetRow), offsetColumn(offsetColumn) {}
    Direction(const Direction&) = delete;
    Direction& operator=(const Direction&) = delete;
};

inline constexpr Direction Direction::Horizontal{"horizontal", 0, 1};
inline constexpr Direction Direction::Vertical{"vertical", 1, 0};

}  // namespace match3
