#pragma once
// The four rotations of a placed fossil, compared by identity. `rotation` is in degrees and
// turns the fossil's picture; the geometry of each rotation is on FossilType.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace match3 {

class FossilRotation {
public:
    static const FossilRotation Base;
    static const FossilRotation RotateLeft;
    static const FossilRotation RotateRight;
    static const FossilRotation Rotate180;
    static const std::array<const FossilRotation*, 4> All;

    // The rotation with that id; LevelParseError "invalid_fossil_rotation" otherwise.
    static const FossilRotation& Find(const std::optional<std::string_view>& id);
    // A quarter turn counter-clockwise: base, left, r180, right, base.
    static const FossilRotation& Next(const FossilRotation* rotation);
    // A half turn: base and r180 swap, left and right swap.
    static const FossilRotation& Invert(const FossilRotation* rotation);

    std::string_view id;
    int32_t rotation;

    constexpr FossilRotation(std::string_view id, int32_t rotation) : id(id), rotation(rotation) {}
    FossilRotation(const FossilRotation&) = delete;
    FossilRotation& operator=(const FossilRotation&) = delete;
};

inline constexpr FossilRotation FossilRotation::Base{"base", 0};
inline constexpr FossilRotation FossilRotation::RotateLeft{"left", -90};
inline constexpr FossilRotation FossilRotation::RotateRight{"right", 90};
inline constexpr FossilRotation FossilRotation::Rotate180{"r180", 180};
inline constexpr std::array<const FossilRotation*, 4> FossilRotation::All{
    &FossilRotation::Base, &FossilRotation::RotateLeft, &FossilRotation::RotateRight,
    &FossilRotation::Rotate180};

}  // namespace match3
