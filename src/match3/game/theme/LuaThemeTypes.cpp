/*
 * Lets scripts hold and question the native theme structs. PushRef wraps a theme's address in a
 * ThemeRef under a type name, Register installs the method tables under the same names, and each
 * method gets its theme back through Self. Register therefore belongs before the first Push in a
 * context.
 */
#include "match3/game/theme/LuaThemeTypes.h"

#include <memory>

#include "lua/LuaContext.h"
#include "match3/game/theme/Match3Theme.h"
#include "match3/game/theme/UITheme.h"

namespace match3 {
namespace {

using kestrel::LuaFunction;
using kestrel::LuaState;

// A Lua handle on one of the registries' themes, which live for the whole run.
template <class Theme>
class ThemeRef : public kestrel::Object {
public:
    explicit ThemeRef(const Theme& theme) : theme(theme) {}
    // A reference, not a copy, so a local or temporary theme must not be wrapped.
    const Theme& theme;
};

template <class Theme>
const Theme& Self(LuaState& lua, const char* typeName) {
    // The cast names one exact ThemeRef type, so a UI theme passed to a match-3 method gives null
    // and is refused. The dereference below relies on errorInvalidSelf not returning.
    auto ref = std::dynamic_pointer_cast<ThemeRef<Theme>>(lua.toUserdataObject(1));
    if (!ref)
        lua.errorInvalidSelf(typeName);
    return ref->theme;
}

template <class Theme>
void PushRef(LuaState& lua, const Theme* theme, const char* typeName) {
    // A null parent becomes nil, which ends a script's walk up the chain: diamonds, dark, default,
    // nil.
    if (!theme) {
        lua.pushNil();
        return;
    }
    lua.pushObjectAs(std::make_shared<ThemeRef<Theme>>(*theme), typeName);
}

// A text that is empty for none: nil then.
void PushOptionalText(LuaState& lua, const std::string& text) {
    // An empty string counts as true in Lua, so nil lets a script test for a missing suffix
    // directly.
    if (text.empty())
        lua.pushNil();
    else
        lua.pushString(text.c_str());
}

}  // namespace

void LuaThemeTypes::Register(kestrel::LuaContext& context) {
    context.registerTypeMetatable(
        Match3TypeName,
        kestrel::Record{{"getID", LuaFunction::Make([](LuaState& l) {
                             l.pushString(Self<Match3Theme>(l, "Theme").id.c_str());
                             return 1;
                         })},
                        {"getParentTheme", LuaFunction::Make([](LuaState& l) {
                             Push(l, Self<Match3Theme>(l, "Theme").parent);
                             return 1;
                         })},
                        {"getMode", LuaFunction::Make([](LuaState& l) {
                             // Needs a theme whose mode is set; the struct defaults it to null,
                             // but all four registry themes name one.
                             l.pushString(Self<Match3Theme>(l, "Theme").mode->id.c_str());
                             return 1;
                         })},
                        {"getResourceSuffix", LuaFunction::Make([](LuaState& l) {
                             PushOptionalText(l, Self<Match3Theme>(l, "Theme").resourceSuffix);
                             return 1;
                         })}});
    context.registerTypeMetatable(
        UITypeName, kestrel::Record{{"getID", LuaFunction::Make([](LuaState& l) {
                                         l.pushString(Self<UITheme>(l, "UITheme").id.c_str());
                                         return 1;
                                     })},
                                    {"getParentTheme", LuaFunction::Make([](LuaState& l) {
                                         Push(l, Self<UITheme>(l, "UITheme").parent);
                                         return 1;
                                     })}});
}

// The pointer type picks the overload and with it the type name, so a bare nullptr would be
// ambiguous.
void LuaThemeTypes::Push(LuaState& lua, const Match3Theme* theme) {
    PushRef(lua, theme, Match3TypeName);
}

void LuaThemeTypes::Push(LuaState& lua, const UITheme* theme) {
    PushRef(lua, theme, UITypeName);
}

}  // namespace match3
