/*
 * Picks the field and UI themes and makes them current. The skin gives a starting pair, each
 * developer flag may replace its own half, and only then are both registries set. A null from
 * FlagTheme means that the skin's choice stays.
 */
#include "match3/game/theme/ThemeSelection.h"

#include <optional>
#include <string>

#include "config/DeveloperData.h"
#include "log/Logger.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "match3/game/theme/UIThemeRegistry.h"

namespace match3 {
namespace {

// The theme the flag names, or none; an id the registry does not know is logged.
template <class Registry>
auto FlagTheme(const kestrel::DeveloperData& flags, const char* name)
    -> decltype(Registry::Find("")) {
    std::optional<std::string> id = ThemeSelection::FlagText(flags, name);
    if (!id)
        return nullptr;
    // Works for both registries because each has a Find that returns null for an unknown id.
    auto theme = Registry::Find(*id);
    if (!theme)
        kestrel::Log.warning("Themes", "The developer flag $(flag) names no theme: $(id)",
                             kestrel::Record{{"flag", name}, {"id", *id}});
    return theme;
}

}  // namespace

std::optional<std::string> ThemeSelection::FlagText(const kestrel::DeveloperData& flags,
                                                    const char* name) {
    std::optional<kestrel::Value> value = flags.read(name);
    if (!value)
        return std::nullopt;
    if (!value->isString()) {
        kestrel::Log.warning("Themes", "The developer flag $(flag) is not a text; it is ignored",
                             kestrel::Record{{"flag", name}});
        return std::nullopt;
    }
    // An empty text reads as unset without a warning, unlike a value of another type.
    if (value->asString().empty())
        return std::nullopt;
    return value->asString();
}

void ThemeSelection::Select(bool valdruneSkin, const kestrel::DeveloperData& flags) {
    const Match3Theme* field =
        valdruneSkin ? &Match3ThemeRegistry::Dark : &Match3ThemeRegistry::Light;
    const UITheme* ui = valdruneSkin ? &UIThemeRegistry::Valdrune : &UIThemeRegistry::Ambermoor;
    // The flags act independently: the valdrune skin with "theme" set to "light" and no "uitheme"
    // gives the light field with the valdrune UI.
    if (const Match3Theme* chosen = FlagTheme<Match3ThemeRegistry>(flags, "theme"))
        field = chosen;
    if (const UITheme* chosen = FlagTheme<UIThemeRegistry>(flags, "uitheme"))
        ui = chosen;

    Match3ThemeRegistry::SetCurrent(*field);
    UIThemeRegistry::SetCurrent(*ui);
    // Comparing addresses works because Find returns the registry's own objects. For other fields
    // the default preset is left as it is.
    if (field == &Match3ThemeRegistry::Diamonds)
        EnginePresetRegistry::SetDefault(EnginePresetRegistry::OrbhavenNew);
}

}  // namespace match3
