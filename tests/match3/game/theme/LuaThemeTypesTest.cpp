/*
 * Runs small Lua snippets against theme objects to check what scripts can read from them: the
 * getters, the parent chain and the error for a call without its self. The fixture gives each test
 * its own Lua context, a helper puts a C++ theme into a Lua global, and the result of Eval is
 * compared with a Value. Themes are passed as pointers to the registries' own objects, and no
 * current theme is changed.
 */
#include "match3/game/theme/LuaThemeTypes.h"

#include <gtest/gtest.h>

#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "match3/game/theme/UIThemeRegistry.h"

namespace match3 {
namespace {

using kestrel::Value;
using kestrel::luatest::Eval;

class LuaThemeTypesTest : public ::testing::Test {
protected:
    // The snippets use table, tostring, pcall and select, so the standard libraries must be open
    // before a test body runs.
    void SetUp() override {
        lua.openLibs();
        LuaThemeTypes::Register(lua);
    }
    // Sets the global to the theme.
    template <class Theme>
    void global(const char* name, const Theme* theme) {
        LuaThemeTypes::Push(lua, theme);
        lua.setGlobal(name);
    }

    kestrel::LuaContext lua{"application"};
};

TEST_F(LuaThemeTypesTest, Match3ThemesAnswerTheirFieldsAndChain) {
    struct Case {
        const Match3Theme* theme;
        const char* answers;
    };
    const Case cases[] = {
        {&Match3ThemeRegistry::Default, "default nil light nil"},
        {&Match3ThemeRegistry::Light, "light default light light"},
        {&Match3ThemeRegistry::Dark, "dark default dark dark"},
        {&Match3ThemeRegistry::Diamonds, "diamonds dark dark diamonds"},
    };
    for (const Case& c : cases) {
        global("t", c.theme);
        // The suffix goes through tostring because table.concat raises an error on nil, which is
        // what the default theme answers.
        EXPECT_EQ(Eval(lua,
                       "local p = t:getParentTheme() return table.concat({t:getID(), "
                       "p and p:getID() or 'nil', t:getMode(), "
                       "tostring(t:getResourceSuffix())}, ' ')"),
                  Value(c.answers))
            << c.theme->id;
    }
    global("t", &Match3ThemeRegistry::Diamonds);
    EXPECT_EQ(Eval(lua, "return t:getParentTheme():getParentTheme():getID()"), Value("default"));
}

TEST_F(LuaThemeTypesTest, UIThemesAnswerTheirIdAndNoParent) {
    global("u", &UIThemeRegistry::Valdrune);
    EXPECT_EQ(Eval(lua, "return u:getID()"), Value("valdrune"));
    EXPECT_EQ(Eval(lua, "return u:getParentTheme() == nil"), Value(true));
    // Read without a call, so an absent method gives nil and not an error.
    EXPECT_EQ(Eval(lua, "return u.getMode"), Value(nullptr));
}

TEST_F(LuaThemeTypesTest, AMethodWithoutItsThemeNamesTheType) {
    global("t", &Match3ThemeRegistry::Light);
    global("u", &UIThemeRegistry::Ambermoor);
    // The cast lets the template deduce its theme type, which a bare nullptr would not.
    global("none", static_cast<const Match3Theme*>(nullptr));
    EXPECT_EQ(Eval(lua, "return none == nil"), Value(true));
    const std::pair<const char*, const char*> cases[] = {
        {"t.getID()", "Theme"},
        {"t.getMode(u)", "Theme"},
        {"t.getResourceSuffix(1)", "Theme"},
        {"u.getID()", "UITheme"},
        {"u.getParentTheme(t)", "UITheme"},
    };
    // A failed pcall returns false and the message; select(2, ...) drops the false.
    for (const auto& [source, type] : cases)
        EXPECT_EQ(Eval(lua, std::string("return select(2, pcall(function() ") + source + " end))"),
                  Value(std::string("expected self to be ") + type +
                        " (method call with '.' instead of ':'?)"))
            << source;
}

}  // namespace
}  // namespace match3
