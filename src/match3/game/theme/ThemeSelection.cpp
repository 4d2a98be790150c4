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

constexpr const char* ValdruneSkin = "valdrune";

// The flag's text when it is set to a non-empty text; a flag set to anything else is logged.
std::optional<std::string> TextFlag(const kestrel::DeveloperData& flags, const char* name) {
    std::optional<kestrel::Value> value = flags.read(name);
    if (!value)
        return std::nullopt;
    if (!value->isString()) {
        kestrel::Log.warning("Themes", "The developer flag $(flag) is not a text; it is ignored",
                             kestrel::Record{{"flag", name}});
        return std::nullopt;
    }
    if (value->asString().empty())
        return std::nullopt;
    return value->asString();
}

bool PageAsksForValdrune(const kestrel::Record& pageParameters) {
    const kestrel::Value* skin = pageParameters.find("skin");
    return skin && skin->isString() && skin->asString() == ValdruneSkin;
}

// The theme the flag names, or none; an id the registry does not know is logged.
template <class Registry>
auto FlagTheme(const kestrel::DeveloperData& flags, const char* name)
    -> decltype(Registry::Find("")) {
    std::optional<std::string> id = TextFlag(flags, name);
    if (!id)
        return nullptr;
    auto theme = Registry::Find(*id);
    if (!theme)
        kestrel::Log.warning("Themes", "The developer flag $(flag) names no theme: $(id)",
                             kestrel::Record{{"flag", name}, {"id", *id}});
    return theme;
}

}  // namespace

void ThemeSelection::Select(bool web, const kestrel::Record& pageParameters,
                            const kestrel::DeveloperData& flags) {
    bool valdrune = web && PageAsksForValdrune(pageParameters);
    if (std::optional<std::string> skin = TextFlag(flags, "skin"))
        valdrune = *skin == ValdruneSkin;

    const Match3Theme* field = valdrune ? &Match3ThemeRegistry::Dark : &Match3ThemeRegistry::Light;
    const UITheme* ui = valdrune ? &UIThemeRegistry::Valdrune : &UIThemeRegistry::Ambermoor;
    if (const Match3Theme* chosen = FlagTheme<Match3ThemeRegistry>(flags, "theme"))
        field = chosen;
    if (const UITheme* chosen = FlagTheme<UIThemeRegistry>(flags, "uitheme"))
        ui = chosen;

    Match3ThemeRegistry::SetCurrent(*field);
    UIThemeRegistry::SetCurrent(*ui);
    if (field == &Match3ThemeRegistry::Diamonds)
        EnginePresetRegistry::SetDefault(EnginePresetRegistry::OrbhavenNew);
}

}  // namespace match3
