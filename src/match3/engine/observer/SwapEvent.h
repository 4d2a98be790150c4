/*
 * Defines the fixed set of exchange kinds as shared constants, each carrying a text id; copying is
 * deleted so that a kind keeps one address to compare.
 */
#pragma once
// What kind of exchange onChipsSwap reports. Values compare by identity.

#include <string>
#include <string_view>

namespace match3 {

class SwapEvent {
public:
    static const SwapEvent CharacterWalk;
    static const SwapEvent CharacterBacktrack;
    static const SwapEvent SwapMove;
    static const SwapEvent BoosterHand;

    std::string_view id() const { return id_; }

    SwapEvent(const SwapEvent&) = delete;
    SwapEvent& operator=(const SwapEvent&) = delete;
    constexpr explicit SwapEvent(std::string_view id) : id_(id) {}

private:
    std::string_view id_;
};

// Defined after the class because a constexpr object needs a complete type. The literals outlive
// the views that id_ keeps.
inline constexpr SwapEvent SwapEvent::CharacterWalk{"characterWalk"};
inline constexpr SwapEvent SwapEvent::CharacterBacktrack{"characterBacktrack"};
inline constexpr SwapEvent SwapEvent::SwapMove{"swapMove"};
inline constexpr SwapEvent SwapEvent::BoosterHand{"boosterHand"};

}  // namespace match3
