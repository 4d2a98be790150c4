#pragma once
// One UI theme: the skin the scripts' menus use. No UI theme has a parent so far; the field is
// kept so scripts can ask for it.

#include <string>

namespace match3 {

struct UITheme {
    std::string id;
    const UITheme* parent = nullptr;
};

}  // namespace match3
