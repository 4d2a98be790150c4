/*
 * Drives GameFieldResources through its life: groups requested before, during and after
 * initialize, the order of the initialisation steps, reinitialize, dispose and the errors on the
 * way. Lookups and messages go into one shared log, from which steps() and count() read what
 * happened and in which order. Scripts are registered by module name, and a later registration
 * under the same name replaces the earlier one. The ScreenPreparation tests reach the same code
 * through GameScreenContext and a Lua pcall, to see the error text a script receives.
 */
#include "match3/game/field/resources/GameFieldResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "error/KestrelError.h"
#include "lua/LuaContext.h"
#include "lua/LuaError.h"
#include "lua/LuaTestSupport.h"
#include "match3/game/GameScreenContext.h"
#include "match3/game/field/resources/BoardBundleRig.h"
#include "match3/game/field/resources/CoinResources.h"
#include "match3/game/field/tile/bookshelf/BookshelfResources.h"
#include "match3/game/field/tile/cage/CageResources.h"
#include "match3/game/field/tile/duck/DuckResources.h"

namespace match3 {
namespace {

// The complete tunables module, announcing itself when it runs.
std::string Tunables() {
    // Read afresh on every call. If the file cannot be opened, the module consists of the print
    // line alone and returns no settings.
    std::ifstream in(GEMVALE_TEST_DATA "/tunables/gamerender.lua");
    std::stringstream text;
    text << "print(\"gamerender\")\n" << in.rdbuf();
    return text.str();
}

// Changes the first occurrence. The text must contain `from`: otherwise find gives npos and
// replace throws out_of_range, so a case cannot silently run with unchanged tunables.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// Pop exists at the top level and again under dark, so its result tells which theme was consulted.
// The print line marks in the log when the module runs.
const char* const Effects = R"(
print("fx.effects")
return {Pop = function() return "plain" end, dark = {Pop = function() return "dark" end}}
)";

class GameFieldResourcesTest : public resources_testing::BoardBundleRig {
protected:
    // The base goes first, since registering a module needs the context's script registry. Tests
    // that want other tunables register them again under the same name.
    void SetUp() override {
        BoardBundleRig::SetUp();
        module("game.config.gamerender", Tunables());
    }

    void module(const std::string& name, const std::string& source) {
        context.scriptRegistry()->put(name, "@" + name, {source.begin(), source.end()});
    }

    // Registers the bundle and records every full name the field resources' builder asks for
    // among the log lines, so that one list shows the order of lookups and messages.
    void prepare() {
        // The effects module is registered here and not in SetUp, so that tests can load the
        // bundle without it or with a failing one.
        module("fx.effects", Effects);
        load();
        resources.setLookupListener([this](const std::string& name) {
            log.lines.push_back({"lookup", "", "", name});
        });
    }

    // The named events in the order they happened: each known lookup or log text mapped to
    // its label, others left out.
    std::vector<std::string> steps() const {
        // A lookup is keyed by the word lookup and the full name, a message by its text. Text
        // printed by a script is logged in quotes, hence the escaped ones.
        std::map<std::string, std::string> labels = {
            {"lookup GameField.CoverMagnet_left", "magnets"},
            {"Initialized BookshelfResources", "bookshelf"},
            {"Initialized CageResources", "cage"},
            {"\"gamerender\"", "tunables"},
            {"Missing text format 'Text.Match3.SpeechBubble'", "speech bubble"},
            {"lookup GameField.DigMarker_background", "dig marker"},
            {"Initialized DogResources", "dog"},
            {"lookup GameField.ChipRegular_Purple", "regular chips"},
            {"lookup GameField.ChipSpecialRegular_Purple", "fish chips"},
            {"lookup GameField.ChipBubble1_1", "catalogue"},
            {"\"fx.effects\"", "effects"},
            {"Initialized OmniEffectResources of kind 1", "omni"},
            {"Initialized OmniEffectResources of kind 2", "alt omni"},
            {"Initialized TintEffectResources", "tint"},
            {"Initialized NukeResources from game.config.nuke_visual", "nuke"},
            {"Initialized NukeResources from game.config.meganuke_visual", "meganuke"},
            {"Initialized NukeResources from game.config.supernuke_visual", "supernuke"},
            {"Initialized ShoutoutResources", "shoutouts"},
            {"Initialized PickupConfig from game.config.pickups", "pickups"},
            {"Initialized PickupConfig from game.config.pickups_tutorial", "tutorial pickups"},
            {"Missing liquid texture 'GameField.LiquidGradient1'", "gradient 1"},
            {"Missing liquid texture 'GameField.LiquidGradient2'", "gradient 2"},
            {"Missing liquid texture 'GameField.LiquidRefraction'", "refraction"},
            {"Missing text format 'Text.GameField.AquariumLevel'", "aquarium text"},
            {"Missing text format 'Text.GameField.DrillCount'", "drill text"},
        };
        // The first tile stands for its whole tileset, so a set adds one step however many tiles
        // it asks for.
        for (const char* tileset :
             {"Lava", "Hotlava", "Energy", "Road", "Ice", "IceHighlight", "Golden", "Grass",
              "PlateBlocker", "TripleBlocker", "SolidPlate", "Energycube", "Cloud", "Garden",
              "Leaf", "ButterflyRed", "ButterflyViolet"})
            labels["lookup GameField." + std::string(tileset) + "_Tile_1"] = tileset;
        // The first variant of the first level stands for the cover kind in the same way.
        for (const char* cover :
             {"CoverHoney", "CoverStone", "CoverStatue", "CoverFizzPurple", "CoverFizzBlue",
              "CoverGum", "CoverRedButterfly", "CoverVioletButterfly", "CoverBound", "Frozen",
              "CoverVolcanoChocolate", "CoverVolcanoHotLava"})
            labels["lookup GameField." + std::string(cover) + "_1_1"] = cover;
        std::vector<std::string> out;
        for (const auto& line : log.lines) {
            auto it = labels.find(line.level == "lookup" ? "lookup " + line.text : line.text);
            if (it != labels.end())
                out.push_back(it->second);
        }
        return out;
    }

    // Compares the whole text and ignores level and sender, so lookups recorded in the log are
    // counted as well.
    int count(const std::string& text) const {
        int n = 0;
        for (const auto& line : log.lines)
            n += line.text == text;
        return n;
    }

    GameFieldResources resources;
};

TEST_F(GameFieldResourcesTest, InitializeRunsItsStepsInOrder) {
    prepare();
    // Requested ahead of time, so that the bookshelf has a place in the order below: it is
    // initialised after the magnets and before the tunables. The cage is not requested and
    // therefore does not appear.
    resources.bookshelfResources();
    const int top = context.mainLua()->getTop();
    resources.initialize(context);
    EXPECT_EQ(context.mainLua()->getTop(), top) << "the main Lua stack is as before";
    EXPECT_EQ(steps(), (std::vector<std::string>{
                           "magnets",
                           "bookshelf",
                           "tunables",
                           "speech bubble",
                           "dig marker",
                           "dog",
                           "regular chips",
                           "fish chips",
                           "Lava",
                           "Hotlava",
                           "Energy",
                           "Road",
                           "Ice",
                           "IceHighlight",
                           "Golden",
                           "Grass",
                           "PlateBlocker",
                           "TripleBlocker",
                           "SolidPlate",
                           "Energycube",
                           "Cloud",
                           "Garden",
                           "Leaf",
                           "ButterflyRed",
                           "ButterflyViolet",
                           "CoverHoney",
                           "CoverStone",
                           "CoverStatue",
                           "CoverFizzPurple",
                           "CoverFizzBlue",
                           "CoverGum",
                           "CoverRedButterfly",
                           "CoverVioletButterfly",
                           "CoverBound",
                           "Frozen",
                           "CoverVolcanoChocolate",
                           "CoverVolcanoHotLava",
                           "catalogue",
                           "effects",
                           "omni",
                           "alt omni",
                           "tint",
                           "nuke",
                           "meganuke",
                           "supernuke",
                           "shoutouts",
                           "pickups",
                           "tutorial pickups",
                           "gradient 1",
                           "gradient 2",
                           "refraction",
                           "aquarium text",
                           "drill text",
                       }));
    // The members each step leaves.
    EXPECT_EQ(resources.applicationContext, &context);
    EXPECT_EQ(resources.display, context.display());
    EXPECT_EQ(resources.device, &context.render_device());
    EXPECT_EQ(resources.missingTemplate, resources.builder->missingTemplate());
    // The placeholder object is an instance of the missing symbol, while missingTemplate above is
    // the very template the builder holds.
    EXPECT_EQ(shown(resources.missingObject), ResourceBuilder::MissingSymbol);
    ASSERT_TRUE(resources.lua);
    EXPECT_EQ(resources.lua->getName(), "gamewidget");
    EXPECT_EQ(resources.gameConstants.MaxOffset, 0.25 * 114);
    // The same number as in the tunables text. The bad tunables test searches for
    // "ObjectNudgeDelay = 81", so a new value in the data file has to be carried into both places.
    EXPECT_EQ(resources.gameConstants.ObjectNudgeDelay, 81);
    EXPECT_TRUE(resources.liquidProgram);
    // The bundle has none of the three textures: each is reported in the log and left null, and
    // initialisation carries on with the program in place.
    EXPECT_FALSE(resources.liquidGradient1 || resources.liquidGradient2 ||
                 resources.liquidRefraction);
    // The speech bubble style holds a copy of its format, the other two share theirs.
    EXPECT_NE(resources.speechBubbleStyle->format, context.display()->getDefaultTextFormat());
    EXPECT_EQ(resources.aquariumLevelText->format, context.display()->getDefaultTextFormat());
    EXPECT_EQ(resources.drillCountText->format, context.display()->getDefaultTextFormat());
    // The tutorial pickups point at the regular ones inside the same record, and the regular ones
    // have no parent.
    EXPECT_EQ(resources.pickupsTutorial.parent(), &resources.pickupsRegular);
    EXPECT_EQ(resources.pickupsRegular.parent(), nullptr);
}

TEST_F(GameFieldResourcesTest, GroupsAreInitialisedOnceWheneverTheyAreRequested) {
    prepare();
    // Before initialize a request creates the group and returns a stable reference, but the group
    // does not initialise yet.
    BookshelfResources& before = resources.bookshelfResources();
    EXPECT_EQ(&resources.bookshelfResources(), &before);
    EXPECT_EQ(count("Initialized BookshelfResources"), 0);
    // Requested from inside the magnet group's initialize: initialised within that request.
    CageResources* during = nullptr;
    // This listener replaces the one from prepare(), so it has to write the lookup lines itself;
    // without them steps() would not see the magnets.
    resources.setLookupListener([&](const std::string& name) {
        log.lines.push_back({"lookup", "", "", name});
        if (name == "GameField.CoverMagnet_left")
            during = &resources.cageResources();
    });
    resources.initialize(context);
    const std::vector<std::string> order = steps();
    // The cage overtakes the bookshelf, although the bookshelf was requested first: a request made
    // while initialize is running is served at once, and the waiting group follows in its turn.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"magnets", "cage", "bookshelf", "tunables"}));
    EXPECT_EQ(&resources.cageResources(), during);

    // After initialize a new group is initialised by the request itself, and the second request
    // must not repeat it.
    DuckResources& after = resources.duckResources();
    EXPECT_EQ(count("Initialized DuckResources"), 1);
    EXPECT_EQ(&resources.duckResources(), &after);
    CoinResources& coin = resources.coinResources();
    // The bundle has no coin symbol, so the group shows the missing symbol. That it shows one at
    // all means the request has initialised it.
    EXPECT_EQ(shown(coin.coin), ResourceBuilder::MissingSymbol);
    // One group for each moment of request, before, during and after, with one initialisation
    // apiece.
    for (const char* text : {"Initialized BookshelfResources", "Initialized CageResources",
                             "Initialized DuckResources"})
        EXPECT_EQ(count(text), 1) << text;
}

TEST_F(GameFieldResourcesTest, SymbolsStayBoundToTheThemeCurrentDuringInitialize) {
    // Added before prepare(), which loads the bundle.
    sprites({"GameField.CloudSingleTile", "GameField_dark.CloudSingleTile", "GameField.ChipDiamond",
             "GameField_light.ChipDiamond"});
    prepare();
    Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Diamonds);
    resources.initialize(context);
    // The theme changes back before the members are compared, so the checks below would notice a
    // member that followed the current theme.
    Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Default);
    EXPECT_EQ(resources.cloudSingleTile,
              context.display()->findTemplate("GameField_dark.CloudSingleTile"));
    // This chip has a plain and a light symbol. The light theme is not in the chain of the current
    // one, so the plain symbol is used.
    EXPECT_EQ(shown(resources.diamondChip), "GameField.ChipDiamond");
    // Effect functions follow the theme at every call.
    kestrel::LuaState& lua = *resources.lua;
    for (const auto& [theme, result] : {std::pair{&Match3ThemeRegistry::Diamonds, "dark"},
                                        std::pair{&Match3ThemeRegistry::Default, "plain"}}) {
        Match3ThemeRegistry::SetCurrent(*theme);
        // The function is left on the thread's stack, the call replaces it with one result, and
        // the pop below restores the balance for the next theme.
        ASSERT_TRUE(resources.fx.pushFunction("Pop", lua));
        lua.call(0, 1);
        EXPECT_EQ(lua.toValue(-1), kestrel::Value(std::string(result))) << theme->id;
        lua.pop();
    }
}

TEST_F(GameFieldResourcesTest, ReinitializeChangesNothing) {
    prepare();
    resources.initialize(context);
    // Raw pointers taken from different steps. Equal addresses afterwards show that the builder,
    // the thread, the chips, the program and the style were kept and not made again.
    const auto* builder = resources.builder.get();
    const auto* lua = resources.lua.get();
    const auto* missing = resources.missingObject.get();
    const auto* chip = resources.regularChip.normalChips[2].get();
    const auto* wafer = resources.chip_wafers[0].get();
    const auto* program = resources.liquidProgram.get();
    const auto* style = resources.speechBubbleStyle.get();
    const size_t lines = log.lines.size();
    resources.reinitialize(context);
    // No new line means no lookup and no message: reinitialize does not repeat any of the logged
    // steps.
    EXPECT_EQ(log.lines.size(), lines);
    EXPECT_EQ(resources.builder.get(), builder);
    EXPECT_EQ(resources.lua.get(), lua);
    EXPECT_EQ(resources.missingObject.get(), missing);
    EXPECT_EQ(resources.regularChip.normalChips[2].get(), chip);
    EXPECT_EQ(resources.chip_wafers[0].get(), wafer);
    EXPECT_EQ(resources.liquidProgram.get(), program);
    EXPECT_EQ(resources.speechBubbleStyle.get(), style);
}

TEST_F(GameFieldResourcesTest, DisposeReleasesTheEffectsThePickupsAndTheThread) {
    prepare();
    resources.initialize(context);
    // A weak pointer, because a shared one held here would keep the thread alive and hide whether
    // dispose released it.
    std::weak_ptr<kestrel::LuaState> thread = resources.lua;
    const size_t states = context.mainLua()->get_states().size();
    // Counted just before dispose, so the difference of one below belongs to dispose alone.
    const size_t deviceResources = context.render_device().resourceCount();
    const size_t lines = log.lines.size();
    resources.dispose();
    // The liquid program left the device.
    EXPECT_EQ(context.render_device().resourceCount(), deviceResources - 1);
    try {
        // Pushed on the main state, since the resources' own thread has been released. The
        // reference must report that it is disposed instead of pushing something.
        resources.fx.pushFunction("Pop", *context.mainLua());
        FAIL() << "pushed";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.code(), "luaref-disposed");
    }
    EXPECT_TRUE(thread.expired());
    EXPECT_EQ(context.mainLua()->get_states().size(), states - 1);
    // Looks at lines written since dispose began and sent by the field resources; the regular
    // pickups must go before the tutorial ones.
    std::vector<std::string> disposed;
    for (size_t i = lines; i < log.lines.size(); ++i)
        if (log.lines[i].sender == "field-resources")
            disposed.push_back(log.lines[i].text);
    EXPECT_EQ(disposed,
              (std::vector<std::string>{"Disposed PickupConfig of game.config.pickups",
                                        "Disposed PickupConfig of game.config.pickups_tutorial"}));
}

// The error a script sees when its call prepares the screen's resources.
class ScreenPreparation : public GameFieldResourcesTest {
protected:
    // Runs the preparation inside a Lua pcall and returns the error as text. When the preparation
    // succeeds err is nil, so the result is the string "nil".
    std::string prepareFromScript() {
        kestrel::LuaState& lua = *context.mainLua();
        lua.pushCFunction([this](kestrel::LuaState&) {
            screen.fieldResources();
            return 0;
        });
        lua.setGlobal("prepare");
        return kestrel::luatest::Eval(lua, "local ok, err = pcall(prepare) return tostring(err)")
            .asString();
    }
    // The screen makes a field resources record of its own, separate from the fixture's
    // `resources`, so a listener set on that one hears nothing of it.
    GameScreenContext screen{context};
};

TEST_F(ScreenPreparation, ABadTunablesModuleNamesTheModuleAndTheKey) {
    struct Case {
        std::string module, error;
    };
    const std::string prefix = "bad_config: Bad config 'game.config.gamerender'";
    // The cases also fix which problem is reported first. An empty table fails at BorderSize; with
    // that key present the next complaint is BounceMin; and a MaxOffset of the wrong type is
    // reported although BounceMin is missing too.
    for (const Case& c : {
             Case{"return {MaxOffset = 1, BorderSize = 1, CameraAccel = 1, CameraMaxSpeed = 1,"
                  " BirdLurkingChance = 1, BirdLurkingDelay = 1, ObjectNudgeDelay = 1}",
                  prefix + " at key 'BounceMin': Missing key 'BounceMin'"},
             Case{"return {MaxOffset = 'far', MaxHeight = 1, BorderSize = 1, CameraAccel = 1,"
                  " CameraMaxSpeed = 1, BirdLurkingChance = 1, BirdLurkingDelay = 1,"
                  " ObjectNudgeDelay = 1}",
                  prefix + " at key 'MaxOffset': invalid node - expected number"},
             Case{"return {}", prefix + " at key 'BorderSize': Missing key 'BorderSize'"},
             Case{"return 5", prefix + ": expected a table of settings"},
             // Past the declared keys the reason names the place itself.
             Case{Replaced(Tunables(), "ObjectNudgeDelay = 81", "ObjectNudgeDelay = 0"),
                  prefix + ": bad_tunable: Tunable 'ObjectNudgeDelay' must be above 0, not 0"},
             Case{Replaced(Tunables(), "id = \"Tint\"", "id = \"Tin\""),
                  prefix + ": unknown_blast_id: Unknown blast id Tin"},
         }) {
        module("game.config.gamerender", c.module);
        // Lua keeps the value of a module that loaded successfully, so without this the next case
        // would still get the previous table.
        kestrel::luatest::Eval(*context.mainLua(),
                               "package.loaded['game.config.gamerender'] = nil");
        EXPECT_EQ(prepareFromScript(), c.error) << c.module;
        // A failed preparation leaves the screen without a record, which lets the next case start
        // from the beginning.
        EXPECT_FALSE(screen.hasFieldResources());
    }
    // The steps after the tunables never ran.
    EXPECT_EQ(count("Initialized DogResources"), 0);
    EXPECT_EQ(count("\"fx.effects\""), 0);
}

TEST(GameFieldResourcesTunables, ARepeatedKeyIsNamed) {
    // Built by hand because a Lua table cannot hold the same key twice, whereas a Record accepts
    // the repeat. Other required keys are missing here as well, so the duplicate must be reported
    // before them.
    kestrel::Record data;
    for (const char* key : {"MaxOffset", "MaxHeight", "MaxOffset"})
        data.append(key, 1.0);
    GameConstants constants;
    try {
        GameFieldResources::ReadTunables(constants, "game.config.gamerender", kestrel::Value(data));
        FAIL() << "read";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.toString(),
                  "bad_config: Bad config 'game.config.gamerender' at key 'MaxOffset': "
                  "Duplicate key 'MaxOffset'");
    }
}

TEST_F(ScreenPreparation, WithoutTheEffectsModuleTheLoadersErrorReachesTheScript) {
    // The bundle is loaded without prepare(), which would register the effects module.
    load();
    const std::string error = prepareFromScript();
    // Compares the beginning of the message, because the loader adds more text after the colon.
    EXPECT_EQ(error.rfind("module 'fx.effects' not found:", 0), 0u) << error;
    // The omni effects come right after the effects module in the step order, so none of them may
    // have started.
    EXPECT_EQ(count("Initialized OmniEffectResources of kind 1"), 0);
    EXPECT_FALSE(screen.hasFieldResources());
}

TEST_F(ScreenPreparation, MakesTheRecordOnceAndAgainAfterAFailureOrDispose) {
    load();
    module("fx.effects", "error('not yet')");
    const size_t states = context.mainLua()->get_states().size();
    // The failing module raises before it returns, so Lua does not keep it as loaded, and
    // registering working source below is enough for a second try.
    EXPECT_NE(prepareFromScript().find("not yet"), std::string::npos);
    // The failed record released its "gamewidget" thread.
    EXPECT_EQ(context.mainLua()->get_states().size(), states);

    module("fx.effects", Effects);
    GameFieldResources& first = screen.fieldResources();
    EXPECT_EQ(&screen.fieldResources(), &first);
    // The dog step comes before the effects, so it ran in the failed attempt and again in the
    // successful one. The effects print appears once, because the failing source had no print
    // line.
    EXPECT_EQ(count("Initialized DogResources"), 2);
    EXPECT_EQ(count("\"fx.effects\""), 1);

    screen.dispose();
    EXPECT_FALSE(screen.hasFieldResources());
    EXPECT_EQ(count("Disposed PickupConfig of game.config.pickups"), 1);
    // After dispose the next request builds a new record from the start, which brings the count to
    // 3.
    screen.fieldResources();
    EXPECT_EQ(count("Initialized DogResources"), 3);
    screen.dispose();
}

TEST_F(GameFieldResourcesTest, AContextThatIsNotInitialisedIsRefused) {
    // A context of its own, used without being initialised; the fixture's context is ready and
    // would be accepted.
    resources_testing::MemoryContext bare;
    try {
        resources.initialize(bare);
        FAIL() << "initialized";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.toString(),
                  "context_not_ready: The field resources need an initialized application context");
    }
    // The check comes before the first assignment, so a refused record is still untouched.
    EXPECT_FALSE(resources.builder);
    EXPECT_EQ(resources.applicationContext, nullptr);
}

TEST_F(GameFieldResourcesTest, ASecondInitializeIsRefused) {
    prepare();
    resources.initialize(context);
    const auto* builder = resources.builder.get();
    // Unlike reinitialize, which accepts a finished record and leaves it alone, a second
    // initialize is an error. It must be raised before the builder is replaced, as the last check
    // shows.
    try {
        resources.initialize(context);
        FAIL() << "initialized twice";
    } catch (const kestrel::KestrelError& e) {
        EXPECT_EQ(e.toString(),
                  "field_resources_initialized: The field resources are initialized already");
    }
    EXPECT_EQ(resources.builder.get(), builder);
}

}  // namespace
}  // namespace match3
