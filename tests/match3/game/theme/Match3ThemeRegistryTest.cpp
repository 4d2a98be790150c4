#include "match3/game/theme/Match3ThemeRegistry.h"

#include <gtest/gtest.h>

#include "match3/game/theme/CurrentThemeGuard.h"

namespace match3 {
namespace {

TEST(Match3ThemeRegistry, FindAnswersEachThemeWithItsParentAndSuffix) {
    struct Case {
        const char* id;
        const Match3Theme* theme;
        const char* parent;
        const char* suffix;
    };
    const Case cases[] = {
        {"default", &Match3ThemeRegistry::Default, nullptr, ""},
        {"light", &Match3ThemeRegistry::Light, "default", "light"},
        {"dark", &Match3ThemeRegistry::Dark, "default", "dark"},
        {"diamonds", &Match3ThemeRegistry::Diamonds, "dark", "diamonds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Match3Theme* found = Match3ThemeRegistry::Find(c.id);
        ASSERT_EQ(found, c.theme);
        EXPECT_EQ(found->id, c.id);
        EXPECT_EQ(found->resourceSuffix, c.suffix);
        if (c.parent)
            EXPECT_EQ(Match3ThemeRegistry::Find(c.parent), found->parent);
        else
            EXPECT_EQ(found->parent, nullptr);
    }
    for (const char* unknown : {"", "Dark", "gold", "default "})
        EXPECT_EQ(Match3ThemeRegistry::Find(unknown), nullptr) << unknown;
}

TEST(Match3ThemeRegistry, CurrentIsTheDefaultThemeUntilSet) {
    testing::CurrentThemeGuard guard;
    EXPECT_EQ(&Match3ThemeRegistry::Current(), &Match3ThemeRegistry::Default);
    Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Diamonds);
    EXPECT_EQ(&Match3ThemeRegistry::Current(), &Match3ThemeRegistry::Diamonds);
}

}  // namespace
}  // namespace match3
