#pragma once
// The match shapes that make a bonus, a closed set compared by identity. No shape is written
// as a null pointer.

#include <cstdint>
#include <string_view>

namespace match3 {

class Bonus {
public:
    static const Bonus CrossBomb;
    static const Bonus CornerBomb;
    static const Bonus FourLineHorizontal;
    static const Bonus FourLineVertical;
    static const Bonus SquareMine;
    static const Bonus FiveOmni;
    static const Bonus EnclaveTint;

    Bonus(const Bonus&) = delete;
    Bonus& operator=(const Bonus&) = delete;

    // Shapes of equal weight are never greater than each other; no shape is never greater and
    // any shape is greater than none.
    static bool Greater(const Bonus* left, const Bonus* right) {
        if (!left)
            return false;
        return !right || left->weight_ > right->weight_;
    }
    // Of two equal shapes the left one stays.
    static const Bonus* GetBestOf(const Bonus* left, const Bonus* right) {
        return Greater(right, left) ? right : left;
    }

    const std::string_view id;

private:
    constexpr Bonus(std::string_view id, int32_t weight) : id(id), weight_(weight) {}

    const int32_t weight_;
};

}  // namespace match3
