/*
 * Loads a FieldResourceCatalogue through a ResourceBuilder from symbols put straight into the
 * display collection, then checks the names it asked for, the warnings it logged and what its
 * members hold. Most tests add the symbols first, either the scripted fixture or a few by hand,
 * and then call load(), because members are filled while the catalogue loads. The listener, the
 * log and the current theme are shared through the fixture, so the order of setup matters:
 * symbols, theme, listener, builder, catalogue.
 */
#include "match3/game/field/resources/FieldResourceCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/particles/ParticleEffectObject.h"
#include "error/KestrelError.h"
#include "match3/game/field/FieldContentRig.h"
#include "match3/game/field/resources/FieldResourcesGolden.h"
#include "match3/game/field/resources/FieldSymbols.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/level/Color.h"

namespace match3 {
namespace {

namespace golden = field_resources_golden;

class FieldResourceCatalogueTest : public testing::FieldContentRig {
protected:
    // Initialises the builder with the current theme and loads the catalogue, noting every
    // full name asked for.
    void load() {
        // Set before initialize, so a name asked for during initialisation would be recorded too
        // and would have to match the expected list.
        builder.setLookupListener([this](const std::string& name) { tried.push_back(name); });
        builder.initialize(context);
        catalogue.loadCatalogue(builder);
    }
    void loadGoldenFixture() {
        symbols.addGoldenFixture();
        // The theme has to be current before load(), because the builder binds its lookups to the
        // theme it finds when it is initialised.
        Match3ThemeRegistry::SetCurrent(*Match3ThemeRegistry::Find(std::string(golden::kTheme)));
        load();
    }

    std::vector<std::string> warnings() const { return logged("warning", "GameResources"); }

    // The file system is dereferenced while the fixture is being constructed, but the display is
    // not touched until a symbol is added.
    testing::FieldSymbols symbols{context, *context.fs};
    ResourceBuilder builder;
    FieldResourceCatalogue catalogue;
    // Grows over every load of a test and is never cleared.
    std::vector<std::string> tried;
};

TEST_F(FieldResourceCatalogueTest, AsksForTheScriptedNamesInOrderAndWarnsForEachMissingOne) {
    loadGoldenFixture();
    // The trace covers a whole resource load, and its tail from kCatalogueStart must equal what
    // the catalogue asks for alone. A lookup added to a step that follows the catalogue would
    // therefore upset this test or the whole-load trace test.
    EXPECT_EQ(tried, testing::GoldenNames(golden::kTrace, golden::kCatalogueStart));
    EXPECT_EQ(warnings(), testing::GoldenNames(golden::kCatalogueWarnings));
}

TEST_F(FieldResourceCatalogueTest, MembersHoldWhatTheirKindAllows) {
    loadGoldenFixture();
    const auto& missing = builder.missingTemplate();
    // Found along the chain, the themed one first; never the light theme's.
    EXPECT_EQ(catalogue.bombExplosion, stored("GameField_dark.Effects.BombExplosion"));
    EXPECT_EQ(catalogue.honeybee_active, stored("GameField.Effects.HoneyBee_active"));
    EXPECT_EQ(catalogue.statueLastLayer, stored("GameField.CoverStatue_0_1"));
    // An ordinary lookup that finds nothing stores the builder's missing template, whereas the
    // probed members below stay null. Callers of the two kinds need different checks.
    EXPECT_EQ(catalogue.cloudSingleTile, missing);
    EXPECT_EQ(catalogue.trapPointerEffect, missing);
    // A particle member refuses a compound effect; a probe leaves a missing symbol empty.
    EXPECT_EQ(catalogue.altBombIdle, nullptr);
    EXPECT_EQ(catalogue.altOmniIdle, nullptr);
    EXPECT_EQ(catalogue.cellDark, nullptr);
    // The dark compound "CellLight" shadows the plain sprite.
    EXPECT_EQ(catalogue.cellLight, nullptr);
    EXPECT_EQ(catalogue.pipeVerticalTop, nullptr);
    // The two pipe members differ in kind: the top is probed and may be null, the base falls back
    // to the missing template.
    EXPECT_EQ(catalogue.pipeVerticalBase, missing);
    // The index is the number in the symbol name, and the fixture has border tiles 0 and 15, so
    // the other positions must be null.
    for (size_t mask = 0; mask < catalogue.cellBorder.size(); ++mask) {
        SCOPED_TRACE(mask);
        const bool present = mask == 0 || mask == 15;
        EXPECT_EQ(catalogue.cellBorder[mask],
                  present ? stored("GameField.Border_Tile_" + std::to_string(mask)) : nullptr);
        // The listed masks are the six four-bit values with exactly two bits set, such as 5 (0101)
        // and 12 (1100). Other positions hold no belt tile.
        EXPECT_EQ(static_cast<bool>(catalogue.beltTiles[mask]),
                  mask == 3 || mask == 5 || mask == 6 || mask == 9 || mask == 10 || mask == 12);
    }
    for (const auto& fossil : catalogue.fossils)
        EXPECT_TRUE(fossil);
    EXPECT_TRUE(catalogue.lineArrow);
    EXPECT_EQ(catalogue.lineArrow->firstChild(), nullptr);
}

TEST_F(FieldResourceCatalogueTest, ColourListsLeaveThePositionsWithoutAPictureEmpty) {
    loadGoldenFixture();
    const size_t colorless = static_cast<size_t>(Color::Colorless.get_index());
    const size_t super = static_cast<size_t>(Color::Super.get_index());
    // The frog tongues reach one position further than the other colour lists: Super has one,
    // while its drill core, bands and jewels are empty below.
    EXPECT_FALSE(catalogue.chip_frog_tongues[colorless]);
    EXPECT_TRUE(catalogue.chip_frog_tongues[super]);
    for (const Color* color : Color::Exacts) {
        const size_t at = static_cast<size_t>(color->get_index());
        SCOPED_TRACE(color->getName());
        EXPECT_TRUE(catalogue.chip_frog_tongues[at]);
        EXPECT_TRUE(catalogue.coverDrillCore[at]);
        EXPECT_NE(catalogue.coverJewelBands[at], nullptr);
        EXPECT_NE(catalogue.coverJewelSmallBands[at], nullptr);
        for (const auto& jewel : catalogue.coverJewels[at])
            EXPECT_NE(jewel, nullptr);
        for (const auto& jewel : catalogue.coverJewelSmalls[at])
            EXPECT_NE(jewel, nullptr);
    }
    // Inner positions count from 0 and symbol names from 1, so position 2 of purple holds
    // CoverJewel_purple_3.
    EXPECT_EQ(catalogue.coverJewels[static_cast<size_t>(Color::Purple.get_index())][2],
              stored("GameField.CoverJewel_purple_3"));
    for (const size_t at : {colorless, super}) {
        SCOPED_TRACE(at);
        EXPECT_FALSE(catalogue.coverDrillCore[at]);
        EXPECT_EQ(catalogue.coverJewelBands[at], nullptr);
        EXPECT_EQ(catalogue.coverJewelSmallBands[at], nullptr);
        for (const auto& jewel : catalogue.coverJewels[at])
            EXPECT_EQ(jewel, nullptr);
        for (const auto& jewel : catalogue.coverJewelSmalls[at])
            EXPECT_EQ(jewel, nullptr);
    }
}

TEST_F(FieldResourceCatalogueTest, OpenEndedFamiliesStopAtTheFirstGap) {
    loadGoldenFixture();
    // "DrillBit_1" and the compound "DrillBit_2"; "DrillBit_4" lies past the gap.
    EXPECT_EQ(catalogue.coverDrillBit.size(), 2u);
    // Frames 0 and 1; frame 2 is no sprite, so frame 3 is never reached.
    ASSERT_EQ(catalogue.lightning_0.size(), 2u);
    // Lightning frames count from 0, and each frame is resolved along the theme chain by itself,
    // so one family can mix a plain frame with a dark one.
    EXPECT_EQ(catalogue.lightning_0[0], stored("GameField.Lightning_0_0"));
    EXPECT_EQ(catalogue.lightning_0[1], stored("GameField_dark.Lightning_0_1"));
    // A family without a usable first frame is an empty list, not a list holding the missing
    // template.
    EXPECT_TRUE(catalogue.lightning_1.empty());
    EXPECT_TRUE(catalogue.altlightning_0.empty());
    ASSERT_EQ(catalogue.altlightning_1.size(), 1u);
    EXPECT_EQ(catalogue.altlightning_1[0], stored("GameField_dark.AltLightning_1_0"));
}

TEST_F(FieldResourceCatalogueTest, TheDrillBitsAreProbedAfreshOnEveryLoad) {
    symbols.sprite("GameField.DrillBit_1");
    symbols.sprite("GameField.DrillBit_2");
    load();
    EXPECT_EQ(catalogue.coverDrillBit.size(), 2u);
    // Still 2 and not 4: a second load replaces the earlier entries instead of appending to them.
    catalogue.loadCatalogue(builder);
    EXPECT_EQ(catalogue.coverDrillBit.size(), 2u);
    // With the symbols gone, the next probe stops at once and must also drop the two entries left
    // from before.
    context.display()->reset();
    catalogue.loadCatalogue(builder);
    EXPECT_TRUE(catalogue.coverDrillBit.empty());
}

TEST_F(FieldResourceCatalogueTest, TheHoneybeeIsStartedWhenItsEffectIsAParticleEffect) {
    symbols.particle("GameField.Effects.HoneyBee_active");
    load();
    auto* bee = dynamic_cast<kestrel::ParticleEffectObject*>(catalogue.honeybee_1.get());
    ASSERT_NE(bee, nullptr);
    ASSERT_EQ(bee->getSystems().size(), 1u);
    // Nothing in the test updates the effect, so the update must have come from loading the
    // catalogue.
    EXPECT_TRUE(bee->getSystems()[0]->everUpdated());
    EXPECT_EQ(catalogue.honeybee_active, stored("GameField.Effects.HoneyBee_active"));
}

TEST_F(FieldResourceCatalogueTest, AMissingHoneybeeEffectLeavesTheFallback) {
    struct Case {
        const char* fallback;
        bool particleFallback;
    };
    for (const Case& c : {Case{"compound", false}, Case{"particle", true}}) {
        SCOPED_TRACE(c.fallback);
        // Both cases register the same symbol name, so the previous one is removed before the
        // other kind is added.
        context.display()->reset();
        if (c.particleFallback)
            symbols.particle(ResourceBuilder::MissingSymbol);
        else
            symbols.compound(ResourceBuilder::MissingSymbol);
        log.lines.clear();
        // A new builder and catalogue per case, so neither the missing template nor a member is
        // carried over from the case before.
        ResourceBuilder fresh;
        fresh.initialize(context);
        FieldResourceCatalogue loaded;
        loaded.loadCatalogue(fresh);
        ASSERT_TRUE(loaded.honeybee_1);
        auto* bee = dynamic_cast<kestrel::ParticleEffectObject*>(loaded.honeybee_1.get());
        EXPECT_EQ(bee != nullptr, c.particleFallback);
        if (bee) {
            EXPECT_TRUE(bee->getSystems()[0]->everUpdated());
        }
        // The object accepts a fallback of either kind, but the template member takes particle
        // effects alone: a compound fallback leaves it null.
        EXPECT_EQ(loaded.honeybee_active, c.particleFallback ? fresh.missingTemplate() : nullptr);
        const auto logged = warnings();
        EXPECT_EQ(
            std::count(logged.begin(), logged.end(), "Missing symbol: Effects.HoneyBee_active"), 1);
    }
}

TEST_F(FieldResourceCatalogueTest, RefusesABuilderThatWasNotInitialised) {
    try {
        // Called directly instead of through load(), which would initialise the builder first.
        catalogue.loadCatalogue(builder);
        FAIL() << "loaded";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.code(), "illegal_state");
        EXPECT_EQ(e.why(), "the field resource catalogue needs an initialised builder");
    }
    // The refusal comes before the catalogue's members are filled.
    EXPECT_FALSE(catalogue.chipBubble1_1);
}

}  // namespace
}  // namespace match3
