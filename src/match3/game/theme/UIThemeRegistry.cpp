/*
 * Holds the three UI theme constants and the pointer to the one in use, which starts at Ambermoor
 * and is later replaced by address.
 */
#include "match3/game/theme/UIThemeRegistry.h"

namespace match3 {

const UITheme UIThemeRegistry::Ambermoor{"ambermoor", nullptr};
const UITheme UIThemeRegistry::Valdrune{"valdrune", nullptr};
const UITheme UIThemeRegistry::OrbhavenTwo{"orbhaventwo", nullptr};

namespace {

const UITheme* current = &UIThemeRegistry::Ambermoor;

}  // namespace

// "valdrune" finds its theme, while "Valdrune" gives null.
const UITheme* UIThemeRegistry::Find(std::string_view id) {
    for (const UITheme* theme : {&Ambermoor, &Valdrune, &OrbhavenTwo})
        if (theme->id == id)
            return theme;
    return nullptr;
}

const UITheme& UIThemeRegistry::Current() {
    return *current;
}

void UIThemeRegistry::SetCurrent(const UITheme& theme) {
    current = &theme;
}

}  // namespace match3
