// The full symbol names a whole resource load asks for, against the list the naming rules
// give for the scripted fixture.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "match3/game/field/FieldContentRig.h"
#include "match3/game/field/resources/FieldResourcesGolden.h"
#include "match3/game/field/resources/FieldSymbols.h"
#include "match3/game/field/resources/GameFieldResources.h"

namespace match3 {
namespace {

namespace golden = field_resources_golden;

class FieldResourcesTraceTest : public testing::FieldContentRig {};

TEST_F(FieldResourcesTraceTest, AWholeLoadAsksForTheScriptedNamesInOrder) {
    testing::FieldSymbols symbols(context, *context.fs);
    symbols.addGoldenFixture();
    std::ifstream in(GEMVALE_TEST_DATA "/tunables/gamerender.lua");
    const std::string tunables{std::istreambuf_iterator<char>(in), {}};
    // Initialising the resources runs this module, so it must be registered first. The text is the
    // complete test data file, because missing settings would end the load with an error before
    // the later lookups.
    context.scriptRegistry()->put(GameFieldResources::TunablesModule, "@game/config/gamerender.lua",
                                  {tunables.begin(), tunables.end()});
    Match3ThemeRegistry::SetCurrent(*Match3ThemeRegistry::Find(std::string(golden::kTheme)));
    GameFieldResources resources;
    std::vector<std::string> tried;
    // Installed before initialize so that the list starts with the very first lookup; the
    // comparison covers order and repeats as well as the names themselves.
    resources.setLookupListener([&](const std::string& name) { tried.push_back(name); });
    resources.initialize(context);
    EXPECT_EQ(tried, testing::GoldenNames(golden::kTrace));
}

}  // namespace
}  // namespace match3
