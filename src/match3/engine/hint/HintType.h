#pragma once
// The kinds of hint a level script may request. A closed set compared by identity.

#include <string_view>

namespace match3 {

class HintType {
public:
    static const HintType Move;
    static const HintType Goal;
    static const HintType Gravity;
    static const HintType ForcedMove;

    // The kind with exactly that id, or none.
    static const HintType* Find(std::string_view id);

    HintType(const HintType&) = delete;
    HintType& operator=(const HintType&) = delete;
    constexpr explicit HintType(std::string_view id) : id_(id) {}

    std::string_view id() const { return id_; }

private:
    std::string_view id_;
};

inline constexpr HintType HintType::Move{"move"};
inline constexpr HintType HintType::Goal{"goal"};
inline constexpr HintType HintType::Gravity{"gravity"};
inline constexpr HintType HintType::ForcedMove{"forced-move"};

}  // namespace match3
