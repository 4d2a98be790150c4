#pragma once
// Whether a match-3 theme draws a light or a dark field: "light" or "dark".

#include <string>

namespace match3 {

struct Match3ThemeMode {
    static const Match3ThemeMode Light;
    static const Match3ThemeMode Dark;

    std::string id;
};

}  // namespace match3
