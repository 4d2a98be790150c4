// The full symbol names a whole resource load asks for, against the list the naming rules
// give for the scripted fixture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/game/field/FieldContentRig.h"
#include "match3/game/field/resources/FieldResourcesGolden.h"
#include "match3/game/field/resources/FieldSymbols.h"
#include "match3/game/field/resources/GameFieldResources.h"

namespace match3 {
namespace {

namespace golden = field_resources_golden;

const char* const Tunables = R"(
return {MaxOffset = 0.25, MaxHeight = 0.5, BorderSize = 0.5, CameraAccel = 10,
        CameraMaxSpeed = 20, BirdLurkingChance = 0.25, BirdLurkingDelay = 3,
        ObjectNudgeDelay = 81}
)";

class FieldResourcesTraceTest : public testing::FieldContentRig {};

TEST_F(FieldResourcesTraceTest, AWholeLoadAsksForTheScriptedNamesInOrder) {
    testing::FieldSymbols symbols(context, *context.fs);
    symbols.addGoldenFixture();
    const std::string tunables(Tunables);
    context.scriptRegistry()->put(GameFieldResources::TunablesModule, "@game/config/gamerender.lua",
                                  {tunables.begin(), tunables.end()});
    Match3ThemeRegistry::SetCurrent(*Match3ThemeRegistry::Find(std::string(golden::kTheme)));
    GameFieldResources resources;
    std::vector<std::string> tried;
    resources.setLookupListener([&](const std::string& name) { tried.push_back(name); });
    resources.initialize(context);
    EXPECT_EQ(tried, testing::GoldenNames(golden::kTrace));
}

}  // namespace
}  // namespace match3
