#pragma once
// The themes as Lua objects. A match-3 theme answers "getID", "getParentTheme" (nil for the
// default theme), "getMode" ("light" or "dark") and "getResourceSuffix" (nil for the default
// theme); a UI theme answers "getID" and "getParentTheme" (nil). A method called without a
// theme as self raises "expected self to be Theme" or "... UITheme".
//
// Register installs both method tables in a context; the script utilities module calls it and
// pushes the current themes with Push.

namespace kestrel {
class LuaContext;
class LuaState;
}  // namespace kestrel

namespace match3 {

struct Match3Theme;
struct UITheme;

class LuaThemeTypes {
public:
    static constexpr const char* Match3TypeName = "match3::Match3Theme";
    static constexpr const char* UITypeName = "match3::UITheme";

    static void Register(kestrel::LuaContext& context);
    // The theme as a Lua object, or nil for none.
    static void Push(kestrel::LuaState& lua, const Match3Theme* theme);
    static void Push(kestrel::LuaState& lua, const UITheme* theme);
};

}  // namespace match3
