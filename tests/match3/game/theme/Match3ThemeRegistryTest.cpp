/*
 * Checks lookup by id and the current theme in the match-3 and UI registries. Themes are compared
 * by address, so a lookup must answer the registry's own object and not an equal copy. The current
 * themes are shared by the whole process: the test that sets one holds a CurrentThemeGuard, and
 * the checks of the starting value need earlier tests to have put theirs back.
 */
#include "match3/game/theme/Match3ThemeRegistry.h"

#include <gtest/gtest.h>

#include "match3/game/theme/CurrentThemeGuard.h"
#include "match3/game/theme/UIThemeRegistry.h"

namespace match3 {
namespace {

TEST(Match3ThemeRegistry, FindAnswersEachThemeWithItsParentAndSuffix) {
    struct Case {
        const char* id;
        const Match3Theme* theme;
        const char* parent;
        const char* suffix;
        const char* mode;
    };
    const Case cases[] = {
        {"default", &Match3ThemeRegistry::Default, nullptr, "", "light"},
        {"light", &Match3ThemeRegistry::Light, "default", "light", "light"},
        {"dark", &Match3ThemeRegistry::Dark, "default", "dark", "dark"},
        {"diamonds", &Match3ThemeRegistry::Diamonds, "dark", "diamonds", "dark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Match3Theme* found = Match3ThemeRegistry::Find(c.id);
        ASSERT_EQ(found, c.theme);
        EXPECT_EQ(found->id, c.id);
        EXPECT_EQ(found->resourceSuffix, c.suffix);
        EXPECT_EQ(found->mode->id, c.mode);
        // The parent is looked up a second time, so diamonds must point at the very object that
        // Find answers for "dark".
        if (c.parent)
            EXPECT_EQ(Match3ThemeRegistry::Find(c.parent), found->parent);
        else
            EXPECT_EQ(found->parent, nullptr);
    }
    // Ids are neither case-folded nor trimmed: "Dark" and "default " with its trailing blank both
    // find nothing.
    for (const char* unknown : {"", "Dark", "gold", "default "})
        EXPECT_EQ(Match3ThemeRegistry::Find(unknown), nullptr) << unknown;
}

TEST(Match3ThemeRegistry, CurrentIsTheDefaultThemeUntilSet) {
    testing::CurrentThemeGuard guard;
    EXPECT_EQ(&Match3ThemeRegistry::Current(), &Match3ThemeRegistry::Default);
    Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Diamonds);
    EXPECT_EQ(&Match3ThemeRegistry::Current(), &Match3ThemeRegistry::Diamonds);
}

TEST(UIThemeRegistry, FindIsExactAndCurrentStartsAtAmbermoor) {
    for (const UITheme* theme :
         {&UIThemeRegistry::Ambermoor, &UIThemeRegistry::Valdrune, &UIThemeRegistry::OrbhavenTwo}) {
        EXPECT_EQ(UIThemeRegistry::Find(theme->id), theme) << theme->id;
        EXPECT_EQ(theme->parent, nullptr) << theme->id;
    }
    EXPECT_EQ(UIThemeRegistry::OrbhavenTwo.id, "orbhaventwo");
    for (const char* unknown : {"default", "Valdrune", "", "light"})
        EXPECT_EQ(UIThemeRegistry::Find(unknown), nullptr) << unknown;
    // This test only reads the current theme, so it needs no guard.
    EXPECT_EQ(&UIThemeRegistry::Current(), &UIThemeRegistry::Ambermoor);
}

}  // namespace
}  // namespace match3
