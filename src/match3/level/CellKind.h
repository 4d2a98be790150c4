#pragma once
// Tells the level reader and writer whether the cell they handle is a board cell or a cell
// of a wave. Compared by identity.

#include <string_view>

namespace match3 {

class CellKind {
public:
    static const CellKind FieldCell;
    static const CellKind WaveCell;

    std::string_view text;

    constexpr explicit CellKind(std::string_view text) : text(text) {}
    CellKind(const CellKind&) = delete;
    CellKind& operator=(const CellKind&) = delete;
};

inline constexpr CellKind CellKind::FieldCell{"field"};
inline constexpr CellKind CellKind::WaveCell{"wave"};

}  // namespace match3
