#pragma once
// One match-3 theme: its id, the theme it falls back to, whether its field is light or dark,
// and the suffix of its board symbols ("GameField_" + suffix + "." + name). The default theme
// has neither parent nor suffix.

#include <string>

#include "match3/game/theme/Match3ThemeMode.h"

namespace match3 {

struct Match3Theme {
    std::string id;
    const Match3Theme* parent = nullptr;
    const Match3ThemeMode* mode = nullptr;
    std::string resourceSuffix;
};

}  // namespace match3
