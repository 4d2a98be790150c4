#pragma once
// The choice of the current match-3 and UI themes, made once at start-up before the framework
// starts, from the host's skin (the host session decides it).
//
// The valdrune skin gives the dark field with the valdrune UI theme, the default skin the light
// field with ambermoor. Non-empty developer flags "theme" and "uitheme" replace either theme
// when their registry knows the id exactly; "default" and "orbhaventwo" are reachable only so.
// An id that no theme has, or a flag that is not a text, changes nothing and is logged on the
// channel "Themes". The diamonds field makes "orbhavennew" the default engine preset.
//
// Developer flags read as unset in release builds (DeveloperData), so there only the skin
// decides.

#include <optional>
#include <string>

namespace kestrel {
class DeveloperData;
}  // namespace kestrel

namespace match3 {

class ThemeSelection {
public:
    static void Select(bool valdruneSkin, const kestrel::DeveloperData& flags);
    // The developer flag's text when it is set to a non-empty text; a flag set to anything
    // else is logged by name and reads as unset.
    static std::optional<std::string> FlagText(const kestrel::DeveloperData& flags,
                                               const char* name);
};

}  // namespace match3
