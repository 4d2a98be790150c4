// Cover kinds probed by level and variant: a level is the family base_L_1, base_L_2, ... or
// else the one picture base_L, and the first level with neither ends the kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/game/field/resources/BoardBundleRig.h"
#include "match3/game/field/resources/CoverObjectResources.h"

namespace match3 {
namespace {

using Levels = std::vector<std::vector<std::string>>;

class CoverObjectResourcesTest : public resources_testing::BoardBundleRig {};

TEST_F(CoverObjectResourcesTest, LevelsAndVariantsByTheirNames) {
    struct Case {
        const char* base;
        std::vector<std::string> symbols;
        Levels expected;
    };
    const std::vector<Case> cases = {
        {"Plain", {"Plain_1", "Plain_2_1", "Plain_2_2"}, {{"Plain_1"}, {"Plain_2_1", "Plain_2_2"}}},
        // A first variant makes the level a family and hides the single picture.
        {"Both",
         {"Both_1", "Both_1_1", "Both_1_2", "Both_2_1", "Both_2_2"},
         {{"Both_1_1", "Both_1_2"}, {"Both_2_1", "Both_2_2"}}},
        {"Empty", {}, {}},
        // A missing level ends the kind; a missing variant ends the level.
        {"Gap", {"Gap_1", "Gap_3"}, {{"Gap_1"}}},
        {"Hole", {"Hole_1_1", "Hole_1_3", "Hole_2"}, {{"Hole_1_1"}, {"Hole_2"}}},
        {"Late", {"Late_1_2"}, {}},
    };
    for (const Case& c : cases)
        for (const std::string& symbol : c.symbols)
            sprite("GameField." + symbol);
    load();

    for (const Case& c : cases) {
        CoverObjectResources cover(c.base);
        cover.initialize(builder);
        Levels levels;
        for (const auto& level : cover.views) {
            levels.emplace_back();
            for (const auto& view : level)
                levels.back().push_back(shown(view).substr(std::string("GameField.").size()));
        }
        EXPECT_EQ(levels, c.expected) << c.base;
    }
    EXPECT_TRUE(warnings().empty());
}

TEST_F(CoverObjectResourcesTest, ThemedVariantsComeFromTheCurrentChain) {
    sprites({"GameField.Stone_1", "GameField_dark.Stone_1_1", "GameField.Stone_1_2"});
    Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Diamonds);
    load();
    CoverObjectResources cover("Stone");
    cover.initialize(builder);
    ASSERT_EQ(cover.views.size(), 1u);
    ASSERT_EQ(cover.views[0].size(), 2u);
    EXPECT_EQ(shown(cover.views[0][0]), "GameField_dark.Stone_1_1");
    EXPECT_EQ(shown(cover.views[0][1]), "GameField.Stone_1_2");
}

}  // namespace
}  // namespace match3
