#pragma once
// Test helper: puts the current match-3 theme back as it was when the guard was made.

#include "match3/game/theme/Match3ThemeRegistry.h"

namespace match3::testing {

class CurrentThemeGuard {
public:
    CurrentThemeGuard() : saved_(Match3ThemeRegistry::Current()) {}
    ~CurrentThemeGuard() { Match3ThemeRegistry::SetCurrent(saved_); }
    CurrentThemeGuard(const CurrentThemeGuard&) = delete;
    CurrentThemeGuard& operator=(const CurrentThemeGuard&) = delete;

private:
    const Match3Theme& saved_;
};

}  // namespace match3::testing
