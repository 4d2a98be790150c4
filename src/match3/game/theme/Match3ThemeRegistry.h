#pragma once
// The four match-3 themes and the current one. The board's symbol and effect lookups walk the
// chain from Current() through the parents: diamonds, dark, default; light, default; dark,
// default. The start-up selection sets the current theme once; it is the default theme until
// then.

#include <string_view>

#include "match3/game/theme/Match3Theme.h"

namespace match3 {

class Match3ThemeRegistry {
public:
    static const Match3Theme Default;
    static const Match3Theme Light;
    static const Match3Theme Dark;
    static const Match3Theme Diamonds;

    // The theme whose id equals the text exactly (case matters), or null.
    static const Match3Theme* Find(std::string_view id);
    static const Match3Theme& Current();
    static void SetCurrent(const Match3Theme& theme);
};

}  // namespace match3
