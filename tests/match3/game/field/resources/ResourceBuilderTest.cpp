/*
 * Checks how symbols are looked up along the chain of the current theme, and what is answered and
 * logged when nothing is found. The fixture records every name the builder tries, so a test can
 * tell a fresh lookup from a cached answer. Plain templates are looked up at each request, while
 * effects keep the answer of their first one, even when that is the fallback. The current theme is
 * global state, so the tests that depend on a theme set it themselves before asking. The last test
 * uses builders outside the fixture, because it needs them uninitialised.
 */
#include "match3/game/field/resources/ResourceBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/atlas/DisplayCollection.h"
#include "error/Error.h"
#include "match3/game/field/FieldContentRig.h"

namespace match3 {
namespace {

class ResourceBuilderTest : public testing::FieldContentRig {
protected:
    void SetUp() override {
        FieldContentRig::SetUp();
        // The listener receives full names, collection prefix included, in the order they are
        // tried; the last one is the hit if there was any.
        builder.setLookupListener([this](const std::string& name) { tried.push_back(name); });
        builder.initialize(context);
    }

    std::vector<std::string> warnings() const { return logged("warning", "GameResources"); }

    ResourceBuilder builder;
    std::vector<std::string> tried;
};

// Each case fixes both the answer and the path to it. Diamonds falls back to dark and then to the
// default collection, so "Chip" takes three tries there, while "Plate" stops at the second because
// dark has its own.
TEST_F(ResourceBuilderTest, FindTemplateTakesTheFirstSymbolAlongTheThemeChain) {
    struct Case {
        const Match3Theme& theme;
        const char* name;
        const char* found;  // full name; null: none
        std::vector<std::string> tried;
    };
    const Match3Theme& plain = Match3ThemeRegistry::Default;
    const Match3Theme& light = Match3ThemeRegistry::Light;
    const Match3Theme& dark = Match3ThemeRegistry::Dark;
    const Match3Theme& diamonds = Match3ThemeRegistry::Diamonds;
    const Case cases[] = {
        {plain, "Plate", "GameField.Plate", {"GameField.Plate"}},
        {light, "Plate", "GameField.Plate", {"GameField_light.Plate", "GameField.Plate"}},
        {dark, "Plate", "GameField_dark.Plate", {"GameField_dark.Plate"}},
        {diamonds,
         "Plate",
         "GameField_dark.Plate",
         {"GameField_diamonds.Plate", "GameField_dark.Plate"}},
        {diamonds, "Gem", "GameField_diamonds.Gem", {"GameField_diamonds.Gem"}},
        {dark, "Gem", "GameField_dark.Gem", {"GameField_dark.Gem"}},
        {diamonds,
         "Chip",
         "GameField.Chip",
         {"GameField_diamonds.Chip", "GameField_dark.Chip", "GameField.Chip"}},
        {light, "Lamp", "GameField_light.Lamp", {"GameField_light.Lamp"}},
        {plain, "Lamp", nullptr, {"GameField.Lamp"}},
        {diamonds,
         "Lamp",
         nullptr,
         {"GameField_diamonds.Lamp", "GameField_dark.Lamp", "GameField.Lamp"}},
        {dark, "Effects.Burst", "GameField_dark.Effects.Burst", {"GameField_dark.Effects.Burst"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme.id + " " + c.name);
        Match3ThemeRegistry::SetCurrent(c.theme);
        // The record is emptied for each case, otherwise the names tried by earlier cases would be
        // compared too.
        tried.clear();
        kestrel::DisplayTemplatePtr found = builder.findTemplate(c.name);
        EXPECT_EQ(tried, c.tried);
        if (c.found) {
            // Without this guard a symbol absent from the bundle would be null on both sides, and
            // the comparison below would pass for a failed lookup.
            ASSERT_NE(stored(c.found), nullptr);
            EXPECT_EQ(found, stored(c.found));
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
    // Two of the cases find nothing, so this also shows that findTemplate itself reports no miss.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ResourceBuilderTest, AMissingSymbolWarnsAtEveryRequestAndGivesTheFallback) {
    ASSERT_NE(stored(ResourceBuilder::MissingSymbol), nullptr);
    EXPECT_EQ(builder.missingTemplate(), stored(ResourceBuilder::MissingSymbol));
    // Three template requests and one object creation make the four warnings expected below; a
    // cached miss would give fewer.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(builder.getTemplate("Nothing"), builder.missingTemplate());
    EXPECT_TRUE(builder.createObject("Nothing"));
    EXPECT_EQ(warnings(), std::vector<std::string>(4, "Missing symbol: Nothing"));
    // The count over all warnings equals the count from the builder's own channel, so no other
    // part logs a warning for the same miss.
    EXPECT_EQ(log.at("warning").size(), 4u);
}

// The effect cache holds misses as well: four requests give one warning, and that warning names
// the symbol with its "Effects." prefix.
TEST_F(ResourceBuilderTest, AMissingEffectWarnsOnceAndStaysTheFallback) {
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(builder.getEffect("Nothing"), builder.missingTemplate());
    EXPECT_TRUE(builder.createEffect("Nothing"));
    EXPECT_EQ(warnings(), std::vector<std::string>{"Missing symbol: Effects.Nothing"});
}

// Under the diamonds theme the effect resolves to the dark picture. After the switch to the
// default theme the same picture must come back with no name tried at all.
TEST_F(ResourceBuilderTest, AnEffectIsCachedWithTheThemeOfItsFirstRequest) {
    Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Diamonds);
    EXPECT_EQ(builder.getEffect("Burst"), stored("GameField_dark.Effects.Burst"));
    Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Default);
    tried.clear();
    EXPECT_EQ(builder.getEffect("Burst"), stored("GameField_dark.Effects.Burst"));
    EXPECT_TRUE(tried.empty());
    // The same symbol asked for as a plain template bypasses the effect cache and follows the
    // current theme, which shows that the default picture does exist.
    EXPECT_EQ(builder.getTemplate("Effects.Burst"), stored("GameField.Effects.Burst"));
}

TEST_F(ResourceBuilderTest, CreateObjectIfExistsIsSilent) {
    EXPECT_FALSE(builder.createObjectIfExists("Nothing"));
    EXPECT_TRUE(builder.createObjectIfExists("Chip"));
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ResourceBuilderTest, WithoutTheFallbackSymbolTheCollectionsEmptySymbolStandsIn) {
    // The collection is emptied and filled again without the fallback symbol. A new builder is
    // needed, since the fixture's one was initialised while the fallback was still there.
    context.display()->reset();
    addBundle(false);
    ResourceBuilder bare;
    bare.initialize(context);
    EXPECT_EQ(bare.missingTemplate(), context.display()->nullTemplate());
    // Looking for the fallback is reported by the display collection under the full symbol name,
    // and only once. This is checked before the next request adds a warning of the builder's own.
    EXPECT_EQ(logged("warning", "Display"),
              std::vector<std::string>{"Missing symbol 'GameField.MissingObject'"});
    EXPECT_EQ(bare.getTemplate("Nothing"), context.display()->nullTemplate());
}

TEST(ResourceBuilder, ALookupBeforeInitializeIsRefused) {
    struct Case {
        const char* name;
        std::function<void(ResourceBuilder&)> use;
        const char* error;
    };
    const Case cases[] = {
        {"uninitialised context",
         [](ResourceBuilder& b) {
             // A default-constructed context has no display collection, so initialize must refuse
             // it at once and not leave the failure to the first lookup.
             kestrel::ApplicationContext context;
             b.initialize(context);
         },
         "ResourceBuilder::initialize: the application context has no display collection (it "
         "is not initialised)"},
        {"findTemplate", [](ResourceBuilder& b) { b.findTemplate("Chip"); },
         "ResourceBuilder: lookup of \"Chip\" before initialize"},
        {"getEffect", [](ResourceBuilder& b) { b.getEffect("Burst"); },
         "ResourceBuilder: lookup of \"Effects.Burst\" before initialize"},
    };
    for (const Case& c : cases) {
        // A new builder for each case keeps one failed use from affecting the next.
        ResourceBuilder builder;
        try {
            c.use(builder);
            // Reached only when the call threw nothing, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.name;
        }
    }
}

}  // namespace
}  // namespace match3
