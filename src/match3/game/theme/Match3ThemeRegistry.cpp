/*
 * Holds the four theme constants and the pointer to the one in use. Parents, Find and Current all
 * refer to these same objects, so themes can be compared by address.
 */
#include "match3/game/theme/Match3ThemeRegistry.h"

namespace match3 {

const Match3Theme Match3ThemeRegistry::Default{"default", nullptr, &Match3ThemeMode::Light, ""};
const Match3Theme Match3ThemeRegistry::Light{"light", &Match3ThemeRegistry::Default,
                                             &Match3ThemeMode::Light, "light"};
const Match3Theme Match3ThemeRegistry::Dark{"dark", &Match3ThemeRegistry::Default,
                                            &Match3ThemeMode::Dark, "dark"};
const Match3Theme Match3ThemeRegistry::Diamonds{"diamonds", &Match3ThemeRegistry::Dark,
                                                &Match3ThemeMode::Dark, "diamonds"};

namespace {

// Starts at a real theme and is set only from a reference, so Current can dereference it
// unchecked.
const Match3Theme* current = &Match3ThemeRegistry::Default;

}  // namespace

const Match3Theme* Match3ThemeRegistry::Find(std::string_view id) {
    for (const Match3Theme* theme : {&Default, &Light, &Dark, &Diamonds})
        if (theme->id == id)
            return theme;
    return nullptr;
}

const Match3Theme& Match3ThemeRegistry::Current() {
    return *current;
}

// Stores the address alone, so the theme must live as long as it is current.
void Match3ThemeRegistry::SetCurrent(const Match3Theme& theme) {
    current = &theme;
}

}  // namespace match3
