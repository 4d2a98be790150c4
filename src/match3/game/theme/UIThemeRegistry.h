#pragma once
// The three UI themes and the current one, which is Ambermoor until the start-up selection
// sets it.

#include <string_view>

#include "match3/game/theme/UITheme.h"

namespace match3 {

class UIThemeRegistry {
public:
    static const UITheme Ambermoor;
    static const UITheme Valdrune;
    static const UITheme OrbhavenTwo;

    // The UI theme whose id equals the text exactly (case matters), or null.
    static const UITheme* Find(std::string_view id);
    static const UITheme& Current();
    static void SetCurrent(const UITheme& theme);
};

}  // namespace match3
