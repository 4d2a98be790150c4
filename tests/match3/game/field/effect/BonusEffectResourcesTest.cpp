// The bonus visuals' resource records load from the board store: their modules with lengths in
// pixels, the mask, palette and ring textures by name and their particle templates. A broken
// module, an unknown texture and a missing module each end as the test shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/texture/TextureManager.h"
#include "error/KestrelError.h"
#include "lua/LuaContext.h"
#include "lua/LuaState.h"
#include "match3/game/field/effect/NukeResources.h"
#include "match3/game/field/effect/OmniEffectResources.h"
#include "match3/game/field/effect/TintEffectResources.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "shell/ApplicationContext.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

// Each test gets its own started FieldHarness, and the helpers reach into its application context
// for the resources, the main Lua state and the textures. The first test reads the records the
// harness already holds, while the other two run a fresh NukeResources through nukeError, which
// turns the outcome into a string to compare. Module bodies are swapped with replace, which
// changes the harness's script registry and the package cache of its Lua state, so a swap lasts
// for the rest of that test.
class BonusEffectResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { harness.start(); }

    GameFieldResources& resources() { return harness.resources(); }
    kestrel::LuaState& lua() { return *harness.context().mainLua(); }
    kestrel::TextureManager& textures() { return *harness.context().textureManager(); }

    // Makes `module` answer the chunk `body` on its next require.
    void replace(const std::string& module, const std::string& body) {
        harness.context().scriptRegistry()->put(module, "@" + module, {body.begin(), body.end()});
        // Lua's require answers from package.loaded while an entry exists, so without clearing it
        // the new body would not run.
        lua().loadString("package.loaded['" + module + "'] = nil");
        lua().call(0, 0);
    }

    // A template can be non-null and still be the builder's missing template, so a null check
    // alone would count an unresolved name as found.
    bool found(const kestrel::DisplayTemplatePtr& effect) {
        return effect && effect != resources().builder->missingTemplate();
    }

    // Initializes a new record on every call, so nothing from an earlier case carries over. Only
    // KestrelError becomes text; another exception type would escape and fail the test.
    std::string nukeError(const std::string& module) {
        NukeResources nuke;
        try {
            nuke.initialize(module, resources().gameConstants, *resources().device, textures(),
                            lua(), *resources().builder);
        } catch (const kestrel::KestrelError& e) {
            return e.toString();
        }
        // Returning without an exception does not prove a load: a missing module also ends here,
        // with loaded() false.
        return nuke.loaded() ? "loaded" : "not loaded";
    }

    FieldHarness harness;
};

TEST_F(BonusEffectResourcesTest, TheStoresModulesLoadWithTheirTexturesAndTemplates) {
    GameFieldResources& r = resources();
    // Both omni records are expected to carry the same configuration values, so one loop covers
    // them; what tells them apart is checked after it.
    for (OmniEffectResources* omni : {&r.omniEffect, &r.altOmniEffect}) {
        ASSERT_TRUE(omni->loaded()) << omni->kind();
        EXPECT_DOUBLE_EQ(omni->config1.Width, 28.5);
        EXPECT_EQ(omni->config1.Segments, 8);
        EXPECT_EQ(omni->config2.Segments, 12);
        EXPECT_DOUBLE_EQ(omni->config2.Time, 0.8);
        EXPECT_TRUE(omni->omniMaskTexture1 && omni->omniMaskTexture2);
        EXPECT_NE(omni->omniMaskTexture1, omni->omniMaskTexture2);
        EXPECT_TRUE(found(omni->get_start_effect(nullptr)) && found(omni->omni_link_hit));
        EXPECT_FALSE(omni->paint_effects);
    }
    // Compares against the texture the manager returns for the name, so a mask taken from the
    // other record's name would fail.
    EXPECT_EQ(r.omniEffect.omniMaskTexture1, textures().getTexture("GameField.OmniMask1"));
    EXPECT_EQ(r.altOmniEffect.omniMaskTexture2, textures().getTexture("GameField.AltOmniMask2"));
    EXPECT_EQ(r.altOmniEffect.moduleName(2), "game.config.altomni_visual2");
    EXPECT_NE(r.omniEffect.get_end_effect(nullptr), r.altOmniEffect.get_end_effect(nullptr));

    ASSERT_TRUE(r.tintEffect.loaded());
    EXPECT_DOUBLE_EQ(r.tintEffect.tintConfig.CurveConst, -57);
    EXPECT_DOUBLE_EQ(r.tintEffect.tintConfig.CurveMul, 0.5);
    for (const Color* color : Color::ALL) {
        // The colour's index selects its slot in both tintLink and tintHits.
        const auto at = static_cast<size_t>(color->get_index());
        EXPECT_TRUE(found(r.tintEffect.tintLink[at]) && found(r.tintEffect.tintHits[at]))
            << color->getName();
        EXPECT_NE(r.tintEffect.tintLink[at], r.tintEffect.tintHits[at]);
    }
    // Per colour: only the super colour loops on its own explosion.
    EXPECT_NE(r.tintEffect.get_loop_effect(&Color::Super),
              r.tintEffect.get_loop_effect(&Color::Red));
    EXPECT_EQ(r.tintEffect.get_loop_effect(&Color::Blue),
              r.tintEffect.get_loop_effect(&Color::Red));

    // What one nuke record should hold. A false flag expects found() to fail for that template, as
    // for the end effect of meganukeEffect.
    struct Kind {
        NukeResources* nuke;
        bool windup, explosion, end;
        size_t rings;
    };
    for (const Kind& kind :
         {Kind{&r.nukeEffect, true, true, true, 2}, Kind{&r.meganukeEffect, true, true, false, 3},
          Kind{&r.supernukeEffect, false, true, true, 1}}) {
        ASSERT_TRUE(kind.nuke->loaded());
        EXPECT_EQ(found(kind.nuke->windupEffect), kind.windup);
        EXPECT_EQ(found(kind.nuke->explosionEffect), kind.explosion);
        EXPECT_EQ(found(kind.nuke->endEffect), kind.end);
        // The count is checked first because the loop below would pass without checking anything
        // on an empty ring list.
        ASSERT_EQ(kind.nuke->config.rings.size(), kind.rings);
        for (const NukeRingConfig& ring : kind.nuke->config.rings)
            EXPECT_EQ(ring.textureObject, textures().getTexture("GameField.NukeRing"));
        EXPECT_EQ(kind.nuke->paletteTexture, textures().getTexture("GameField.NukePalette"));
        EXPECT_TRUE(kind.nuke->gradientProgram);
        EXPECT_EQ(kind.nuke->config.segmentLength(), 20);
    }
}

TEST_F(BonusEffectResourcesTest, BrokenModulesFailNamingTheModule) {
    const std::string module = "game.config.nuke_visual";
    // Faults in the module's shape start with this text, whereas an unknown texture has its own
    // error code and names the module at the end.
    const std::string prefix = "bad_config: Bad config '" + module + "': ";
    struct Case {
        const char* what;
        std::string body;
        std::string error;
    };
    // The bodies call NukeCopy before it is defined below, which works because Lua looks up the
    // global only when a body runs. The ring case fills in the other fields with numbers so that
    // the texture name is what fails.
    const Case cases[] = {
        {"no Exp", "local t = NukeCopy() t.Exp = nil return t", prefix + "Missing key 'Exp'"},
        {"text UseColor", "local t = NukeCopy() t.UseColor = 'red' return t",
         prefix + "invalid node - expected int"},
        {"not a table", "return 4", prefix + "invalid node - expected table"},
        {"unknown palette", "local t = NukeCopy() t.PaletteTexture = 'GameField.Nothing' return t",
         "missing_texture: Unknown texture 'GameField.Nothing' named by '" + module + "'"},
        {"unknown ring texture",
         "local t = NukeCopy() t.rings = {{Texture = 'Ring', RingWidth = 1, TextureWidth = 1, "
         "TextureLength = 1, SplitPoints = 2, GrowLinear = 1, GrowQuad = 1, DissapearDelay = 1, "
         "DissapearTime = 1, Delay = 0}} return t",
         "missing_texture: Unknown texture 'Ring' named by '" + module + "'"},
    };
    // A plain copy of the store's module, so each case changes one thing.
    lua().loadString(
        "local source = require('" + module +
        "')\nfunction NukeCopy() local t = {} for k, v in pairs(source) do t[k] = v end return t "
        "end");
    // Must run before the first replace: the closure keeps the table of the original module in
    // source, so later swaps do not affect it. The copy is shallow, so a body may assign top-level
    // keys freely, but editing a nested table in place would change the original for later cases
    // too.
    lua().call(0, 0);
    for (const Case& c : cases) {
        replace(module, c.body);
        EXPECT_EQ(nukeError(module), c.error) << c.what;
    }
    // The unchanged copy loads, which shows that the failures above come from the altered keys and
    // not from the copying, and that a failed load does not block a later one.
    replace(module, "return NukeCopy()");
    EXPECT_EQ(nukeError(module), "loaded");
}

TEST_F(BonusEffectResourcesTest, AMissingModuleWarnsAndLeavesTheRecordUnloaded) {
    // The capture has to exist before the load that logs the warning.
    testing_support::LogCapture log;
    EXPECT_EQ(nukeError("game.config.nonesuch_visual"), "not loaded");
    std::vector<std::string> warned;
    // Keeps only warnings from this sender, so unrelated ones do not affect the count.
    for (const auto& line : log.at("warning"))
        if (line.sender == "field-resources")
            warned.push_back(line.text);
    // Stops the test here unless there is exactly one warning, since reading warned[0] from an
    // empty vector would be undefined.
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0],
              "Bonus visual configuration game.config.nonesuch_visual is missing: its effects "
              "are not drawn");
}

}  // namespace
}  // namespace match3
