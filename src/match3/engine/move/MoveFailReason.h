/*
 * Defines two sets of named constants, one for a whole refused move and one for a single cell in
 * it. Evaluations store their addresses, with null standing for no reason.
 */
#pragma once
// Why a swap or a tap was refused, and the per-cell reasons of a "not-swappable" refusal.
// Closed sets compared by identity; the ids are never shown or stored.

#include <string_view>

namespace match3 {

class MoveFailReason {
public:
    // Declared here but defined below, because a constant of the class's own type needs the class
    // to be complete.
    static const MoveFailReason UnknownMove;
    static const MoveFailReason NotNear;
    static const MoveFailReason OutsideRestrictions;
    static const MoveFailReason PlateBetween;
    static const MoveFailReason NothingToSwap;
    static const MoveFailReason NotSwappable;
    static const MoveFailReason NoMatch;

    // A copy would have its own address and so would not compare equal to the constant.
    MoveFailReason(const MoveFailReason&) = delete;
    MoveFailReason& operator=(const MoveFailReason&) = delete;
    constexpr explicit MoveFailReason(std::string_view id) : id(id) {}

    // Does not own its text; the constants pass string literals, which last as long as the
    // program.
    const std::string_view id;
};

// Being inline, it is one object with one address in all the files that include this header.
inline constexpr MoveFailReason MoveFailReason::UnknownMove{"unknown-move"};
inline constexpr MoveFailReason MoveFailReason::NotNear{"not-near"};
inline constexpr MoveFailReason MoveFailReason::OutsideRestrictions{"outside-restrictions"};
inline constexpr MoveFailReason MoveFailReason::PlateBetween{"plate-between"};
inline constexpr MoveFailReason MoveFailReason::NothingToSwap{"nothing-to-swap"};
inline constexpr MoveFailReason MoveFailReason::NotSwappable{"not-swappable"};
inline constexpr MoveFailReason MoveFailReason::NoMatch{"no-match"};

class MoveCellFailReason {
public:
    static const MoveCellFailReason NoCell;
    static const MoveCellFailReason NoChip;
    static const MoveCellFailReason Locked;

    MoveCellFailReason(const MoveCellFailReason&) = delete;
    MoveCellFailReason& operator=(const MoveCellFailReason&) = delete;
    constexpr explicit MoveCellFailReason(std::string_view id) : id(id) {}

    const std::string_view id;
};

inline constexpr MoveCellFailReason MoveCellFailReason::NoCell{"no-cell"};
inline constexpr MoveCellFailReason MoveCellFailReason::NoChip{"no-chip"};
inline constexpr MoveCellFailReason MoveCellFailReason::Locked{"locked"};

}  // namespace match3
