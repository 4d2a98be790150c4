#pragma once
// The four match-3 themes and the current one. The board's symbol and effect lookups walk the
// chain from Current() through the parents: diamonds, dark, default; light, default.
//
// First cut: the themes and a settable current theme. Choosing the theme at start-up from the
// host and the save comes with the board tunables and themes of the game screen.

#include <string_view>

#include "match3/game/theme/Match3Theme.h"

namespace match3 {

class Match3ThemeRegistry {
public:
    static const Match3Theme Default;
    static const Match3Theme Light;
    static const Match3Theme Dark;
    static const Match3Theme Diamonds;

    // The theme of that id, or null.
    static const Match3Theme* Find(std::string_view id);
    // The default theme until SetCurrent.
    static const Match3Theme& Current();
    static void SetCurrent(const Match3Theme& theme);
};

}  // namespace match3
