/*
 * Checks how a task key becomes the name of an icon symbol under the current theme, through
 * TaskIconMapping::Find, which gives no value on a miss, and TaskIconMapping::Get, which then
 * builds a name and logs a warning. The fixture supplies the colour slots, and tests change a
 * slot's visualColor to steer the colour keys. The theme is static state in Match3ThemeRegistry,
 * so tests that depend on it set it before calling Find.
 */
#include "match3/game/TaskIconMapping.h"

#include <gtest/gtest.h>

#include "match3/engine/ColorSet.h"
#include "match3/engine/EngineColor.h"
#include "match3/engine/EngineRNG.h"
#include "match3/game/TaskIconGolden.h"
#include "match3/game/theme/CurrentThemeGuard.h"
#include "match3/level/Color.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

class TaskIconMappingTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineRNG rng;
        colors.shuffleVisual(true, 0, rng);
    }

    testing::CurrentThemeGuard guard;
    ColorSet colors;
};

TEST_F(TaskIconMappingTest, EveryKeyNamesItsSymbolUnderEachTheme) {
    struct ThemeCase {
        const Match3Theme* theme;
        bool diamonds;
    };
    // Default, Light and Dark share the plain column of the golden rows; Diamonds alone is held to
    // its own column.
    for (const ThemeCase& t : {ThemeCase{&Match3ThemeRegistry::Default, false},
                               ThemeCase{&Match3ThemeRegistry::Light, false},
                               ThemeCase{&Match3ThemeRegistry::Dark, false},
                               ThemeCase{&Match3ThemeRegistry::Diamonds, true}}) {
        Match3ThemeRegistry::SetCurrent(*t.theme);
        for (const task_icon_golden::Row& row : task_icon_golden::kRows)
            EXPECT_EQ(TaskIconMapping::Find(colors, row.key), t.diamonds ? row.diamonds : row.plain)
                << t.theme->id << " " << row.key;
    }
}

TEST_F(TaskIconMappingTest, ColourTasksFollowTheColourTheirSlotShows) {
    // Slots 0, 4 and 5 serve the keys purple, red and yellow, so purple must now give the green
    // icon. Slots 1 and 2 serve blue and green: one is Colorless and the other null, and both must
    // yield no symbol.
    colors.atIndex(0)->visualColor = &Color::Green;
    colors.atIndex(4)->visualColor = &Color::Yellow;
    colors.atIndex(5)->visualColor = &Color::Super;
    colors.atIndex(1)->visualColor = &Color::Colorless;
    colors.atIndex(2)->visualColor = nullptr;
    struct Case {
        const char* theme;
        const char* task;
        std::optional<std::string> symbol;
    };
    // The magicchip key keeps the purple icon although the purple slot shows green, so it does not
    // follow that slot. Under diamonds a colour chip moves to GameUI_diamonds while chocolate
    // stays in GameUI.
    const Case cases[] = {
        {"light", "purple", "GameUI.TaskChipGreen.TaskChipGreen"},
        {"light", "yellow", "GameUI.TaskChipSuper.TaskChipSuper"},
        {"light", "blue", std::nullopt},
        {"light", "green", std::nullopt},
        {"light", "magicchip", "GameUI.TaskChipPurple.TaskChipPurple"},
        {"light", "super", "GameUI.TaskChipSuper.TaskChipSuper"},
        {"diamonds", "red", "GameUI_diamonds.TaskChipYellow.TaskChipYellow"},
        {"diamonds", "chocolate", "GameUI.TaskChocolate.TaskChocolate"},
        {"light", "clam", "GameUI.TaskPearl.TaskPearl"},
        {"light", "frog", "GameUI.Mode_frog.Mode_frog"},
        {"light", "chocolate_x", std::nullopt},
        {"light", "make_chocolate", std::nullopt},
        {"light", "mine_line_x", std::nullopt},
        {"light", "Bomb", std::nullopt},
        {"light", "", std::nullopt},
    };
    for (const Case& c : cases) {
        Match3ThemeRegistry::SetCurrent(*Match3ThemeRegistry::Find(c.theme));
        EXPECT_EQ(TaskIconMapping::Find(colors, c.task), c.symbol) << c.theme << " " << c.task;
    }
}

TEST_F(TaskIconMappingTest, GetBuildsANameAndWarnsOnEveryMiss) {
    // The orange key reads slot 3, so a Colorless slot makes a known key miss just as the unknown
    // rocket does.
    colors.atIndex(3)->visualColor = &Color::Colorless;
    testing_support::LogCapture log;
    EXPECT_EQ(TaskIconMapping::Get(colors, "bomb_omni"), "GameUI.TaskOmniBomb.TaskOmniBomb");
    EXPECT_TRUE(log.lines.empty());
    // The second identical call shows that a repeated miss warns again: two for rocket and one for
    // orange make the three lines expected below.
    EXPECT_EQ(TaskIconMapping::Get(colors, "rocket"), "GameUI.TaskRocket.TaskRocket");
    EXPECT_EQ(TaskIconMapping::Get(colors, "rocket"), "GameUI.TaskRocket.TaskRocket");
    EXPECT_EQ(TaskIconMapping::Get(colors, "orange"), "GameUI.TaskOrange.TaskOrange");
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].level, "warning");
    EXPECT_EQ(log.lines[0].sender, "taskicon");
    EXPECT_EQ(log.lines[0].tmpl, "Task icon not found for taskID: $(task)");
    EXPECT_EQ(log.lines[0].text, "Task icon not found for taskID: rocket");
    EXPECT_EQ(log.lines[2].text, "Task icon not found for taskID: orange");
}

}  // namespace
}  // namespace match3
