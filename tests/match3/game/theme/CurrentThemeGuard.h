#pragma once
// Test helper: puts the current match-3 and UI themes and the default engine preset back as
// they were when the guard was made.

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "match3/game/theme/UIThemeRegistry.h"

namespace match3::testing {

class CurrentThemeGuard {
public:
    CurrentThemeGuard()
        : saved_(Match3ThemeRegistry::Current()),
          savedUI_(UIThemeRegistry::Current()),
          savedPreset_(EnginePresetRegistry::Default()) {}
    ~CurrentThemeGuard() {
        Match3ThemeRegistry::SetCurrent(saved_);
        UIThemeRegistry::SetCurrent(savedUI_);
        EnginePresetRegistry::SetDefault(savedPreset_);
    }
    CurrentThemeGuard(const CurrentThemeGuard&) = delete;
    CurrentThemeGuard& operator=(const CurrentThemeGuard&) = delete;

private:
    const Match3Theme& saved_;
    const UITheme& savedUI_;
    const Match3EnginePreset& savedPreset_;
};

}  // namespace match3::testing
