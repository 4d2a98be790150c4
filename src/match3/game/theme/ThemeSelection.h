#pragma once
// The choice of the current match-3 and UI themes, made once at start-up before the framework
// starts.
//
// The host skin comes first: on the web the page parameter "skin" ("valdrune" gives the
// valdrune skin, anything else or none the default skin); the apps always start with the
// default skin. A non-empty developer flag "skin" then replaces it the same way. The valdrune
// skin gives the dark field with the valdrune UI theme, the default skin the light field with
// ambermoor. Non-empty developer flags "theme" and "uitheme" replace either theme when their
// registry knows the id exactly; "default" and "orbhaventwo" are reachable only so. An id
// that no theme has, or a flag that is not a text, changes nothing and is logged on the
// channel "Themes". The diamonds field makes "orbhavennew" the default engine preset.
//
// Developer flags read as unset in release builds (DeveloperData), so there only the skin of
// the page or the app decides.

#include "data/Value.h"

namespace kestrel {
class DeveloperData;
}  // namespace kestrel

namespace match3 {

class ThemeSelection {
public:
    static void Select(bool web, const kestrel::Record& pageParameters,
                       const kestrel::DeveloperData& flags);
};

}  // namespace match3
