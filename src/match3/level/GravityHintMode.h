#pragma once
// Whether the player guidance shows gravity hints: always, never, or when the board's
// gravity is not the plain downward one. Compared by identity.

#include <string_view>

namespace match3 {

class GravityHintMode {
public:
    static const GravityHintMode Always;
    static const GravityHintMode Never;
    static const GravityHintMode Auto;

    // The mode with exactly that id; nullptr otherwise.
    static const GravityHintMode* Find(std::string_view id);

    std::string_view id;

    constexpr explicit GravityHintMode(std::string_view id) : id(id) {}
    GravityHintMode(const GravityHintMode&) = delete;
    GravityHintMode& operator=(const GravityHintMode&) = delete;
};

inline constexpr GravityHintMode GravityHintMode::Always{"always"};
inline constexpr GravityHintMode GravityHintMode::Never{"never"};
inline constexpr GravityHintMode GravityHintMode::Auto{"auto"};

}  // namespace match3
