#pragma once
// One match-3 theme: its id, the theme it falls back to, and the suffix of its board symbols
// ("GameField_" + suffix + "." + name). The default theme has neither parent nor suffix.

#include <string>

namespace match3 {

struct Match3Theme {
    std::string id;
    const Match3Theme* parent = nullptr;
    std::string resourceSuffix;
};

}  // namespace match3
