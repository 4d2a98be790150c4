/*
 * Starts engines on small levels drawn as text rows and checks what initializeFromLevel leaves
 * behind: cells, borders, portal edges, generator nodes, start frame, zones, goals and imported
 * contents, or the engine error that refuses the level. InitRig holds level, listener and engine;
 * a test changes the level first and then calls init or failure, because the level is read during
 * that call. RecordingGoals and RecordingImport are handed to the initializer and log the calls it
 * makes. Several tests compare random generator states exactly, so the number and order of draws
 * is part of the tested behaviour.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/GeneratorSequenceOld.h"
#include "match3/engine/field/generator/GeneratorValve.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/subchip/SubchipCell.h"
#include "match3/engine/field/subchip/SubchipEdge.h"
#include "match3/engine/field/subchip/SubchipFlowController.h"
#include "match3/engine/init/GoalSetup.h"
#include "match3/engine/init/LevelContentImport.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/BareLevel.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellType.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/LiquidCell.h"
#include "match3/level/Side.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipTypeEgg.h"
#include "match3/level/chip/ChipWafer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/SpecialGeneratorType.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/level/plate/PlateRegistry.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/tile/TileBelt.h"
#include "match3/level/tile/TileGrass.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"
#include "support/LogCapture.h"

using namespace match3;
using namespace match3::testing;

namespace {

// A level of rows (makeRowsLevel) an engine starts on.
class InitRig {
public:
    // In the rows '.' is a normal cell, '#' a blocked one, '~' one that chips fall through and '-'
    // no cell. The constructor does not start the engine, so a test can still change the level.
    explicit InitRig(std::initializer_list<std::string_view> rows, int32_t seed = 7) {
        engine.setListener(&listener);
        engine.setConstants(&gameConstants());
        instance.level = makeRowsLevel(rows);
        instance.seed = seed;
    }

    Level& level() { return *instance.level; }
    // The level's collection takes the pointer, and the returned reference serves to set weights,
    // sequence or valve before init. The position is not checked here, so a test can put a
    // generator where there is no cell.
    Generator& addGenerator(int32_t row, int32_t column, const Side& side = Side::Top) {
        Generator* g = Generator::Make(row, column, side);
        level().field.generators.add(g);
        return *g;
    }
    void init() { engine.initializeFromLevel(instance, EnginePresetRegistry::Ambermoor, nullptr); }
    // "code: message" of the engine error initialisation raises, or "" when it passes.
    std::string failure() {
        // Only EngineError becomes text. Any other exception passes through and fails the test.
        try {
            init();
        } catch (const EngineError& e) {
            return e.code() + ": " + e.why();
        }
        return "";
    }
    // One number per engine cell, in creation order. Blocked and fall-through cells have none, so
    // a 3 x 3 level with one of each gives 7.
    std::vector<int32_t> randomOrders() {
        std::vector<int32_t> out;
        for (EngineCell* cell : engine.field().allCells())
            out.push_back(cell->randomOrder);
        return out;
    }
    // "r,c>r,c out>in" for every soft portal edge, cells in creation order.
    std::string softEdges() {
        std::string out;
        for (EngineCell* cell : engine.field().allCells()) {
            // Walking just the outgoing lists reports an edge once, from its source. The target
            // has the same edge in its ingoing list.
            for (CellEdge* e = cell->outgoingFirst; e; e = e->nextOutgoing) {
                if (e->portal != CellEdge::PORTAL_SOFT)
                    continue;
                out += std::to_string(e->source->row) + "," + std::to_string(e->source->column) +
                       ">" + std::to_string(e->target->row) + "," +
                       std::to_string(e->target->column) + " " + std::string(e->outSide->id) + ">" +
                       std::string(e->inSide->id) + "\n";
            }
        }
        return out;
    }

    // Declared before the engine, which is given a pointer to it, so that it is destroyed after
    // the engine.
    RecordingListener listener;
    Match3Engine engine;
    LevelInstance instance;
};

// tests/tools/engine_init_golden.py: the fixture level, per seed, excluded seeds and locked
// visual colours: the engine generator's state after initialisation, the generator node's
// state, and the cells' random orders of the first turn (from the field's own generator).
struct SeedCase {
    int32_t seed;
    // Text for the level's excludedSeeds, in the order it is to be applied. It may hold words that
    // are not numbers.
    std::optional<std::string> excluded;
    bool locked;
    std::string engineState;
    std::string nodeState;
    std::vector<int32_t> orders;
};

// These values depend on the exact sequence of draws. A draw added, dropped or moved during
// initialisation shifts the states after it, so a mismatch here means that levels with a known
// seed would play differently.
const SeedCase SeedCases[] = {
    {0,
     std::nullopt,
     false,
     "Xoshiro128{-859405705, -576766122, 1246571165, -2021976331}",
     "Xoshiro128{-903936964, -2131695566, -169434019, 1490656516}",
     {54061, 15430, 33907, 17223, 16908, 25457, 64767}},
    {1,
     std::nullopt,
     false,
     "Xoshiro128{527071123, -1095931638, -172804670, 58229538}",
     "Xoshiro128{1543484103, -927668436, 559202989, -1340076856}",
     {56003, 17351, 37738, 38979, 28536, 62541, 28476}},
    {5,
     "2 5 9",
     false,
     "Xoshiro128{451674383, 1527720087, -1301022398, -1171035494}",
     "Xoshiro128{-1851646610, 574230885, 804431914, 1906480039}",
     {26012, 46032, 20478, 1699, 45165, 24520, 65023}},
    {4,
     "5 2",
     false,
     "Xoshiro128{-1649798086, 1644810917, -1467500625, -1075198305}",
     "Xoshiro128{-736140459, 529618973, -1509720760, 1138085232}",
     {53419, 56439, 36258, 35069, 49789, 17436, 7821}},
    {9,
     "x 3 junk 12",
     true,
     "Xoshiro128{-1185345205, -1776031973, -1645230314, 1749829269}",
     "Xoshiro128{2024871154, -10869527, 1378167943, -1763787297}",
     {32567, 63602, 27181, 48322, 26932, 58305, 9840}},
    {100,
     std::nullopt,
     false,
     "Xoshiro128{902380442, -1276669147, 1514301031, 1730288123}",
     "Xoshiro128{-169418705, 506262139, -1053824474, -1806742974}",
     {28982, 36936, 54725, 57867, 29570, 39351, 17425}},
};

TEST(EngineInitializerTest, SeedsEveryGeneratorInTheGoldenOrder) {
    for (const SeedCase& c : SeedCases) {
        SCOPED_TRACE(c.seed);
        // The middle row has a blocked and a fall-through cell, which leaves 7 engine cells and so
        // 7 random orders per case.
        InitRig rig({"...", "#.~", "..."}, c.seed);
        rig.level().info.excludedSeeds = c.excluded;
        rig.level().info.colors().setLockVisual(c.locked);
        rig.addGenerator(0, 0);
        rig.init();
        EXPECT_EQ(rig.engine.rng().stateToString(), c.engineState);
        // The node has a generator of its own. Its state is checked apart from the engine's, so a
        // wrong seed for the node shows even if the engine drew the right number of times.
        GeneratorNode* node = rig.engine.field().generators().find(0, 0, Side::Top);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->rng.stateToString(), c.nodeState);
        EXPECT_EQ(rig.randomOrders(), c.orders);
        // levelSeed keeps the seed as given. With "2 5 9" the seed 5 is remapped to 7, yet 5 is
        // what is stored.
        EXPECT_EQ(rig.engine.levelSeed, c.seed);
    }
}

TEST(EngineInitializerTest, RemapsTheSeedPastTheExcludedSeedsInWrittenOrder) {
    Level level;
    const struct {
        int32_t seed;
        std::optional<std::string> text;
        int32_t expected;
    } cases[] = {{5, "2 5 9", 7}, {4, "5 2", 5}, {4, std::nullopt, 4}, {3, "  x 3", 4}};
    // A listed seed that is not above the current one raises it by one, and the result is compared
    // with the next. For 5 and "2 5 9": 2 gives 6, 5 gives 7, and 9 is above it. For 4 and "5 2":
    // 5 is above it and 2 gives 5, where a sorted list would give 6. Words such as "x" are
    // skipped.
    for (const auto& c : cases) {
        level.info.excludedSeeds = c.text;
        EXPECT_EQ(EngineInitializer::RemapSeed(level, c.seed), c.expected) << c.seed;
    }
}

TEST(EngineInitializerTest, BlockedAndFallThroughCellsGetNoEngineCellOrBorder) {
    InitRig rig({".#", "~."});
    rig.init();
    Field& field = rig.engine.field();
    EXPECT_EQ(field.allCells().size(), 2u);
    // A lookup of a blocked or fall-through position gives null, so code that walks neighbours has
    // to expect it inside the board too.
    EXPECT_EQ(field.getAnyCell(0, 1), nullptr);
    EXPECT_EQ(field.getAnyCell(1, 0), nullptr);
    // The level sets no direction for this cell, so it takes the default, towards the bottom.
    EXPECT_EQ(field.getAnyCell(1, 1)->direction, &Side::Bottom);
    // The four borders of each of the two cells, one of them shared: none around (0,1) and
    // (1,0) alone.
    EXPECT_EQ(field.borderSet.allBorders().size(), 8u);
    EXPECT_EQ(field.getAnyBorder(0, 1, Side::Top), nullptr);
}

TEST(EngineInitializerTest, FallThroughChainsMakeOneSoftEdgeAndRingsNone) {
    const struct {
        const char* name;
        std::vector<std::string_view> rows;
        std::vector<std::pair<std::pair<int32_t, int32_t>, const Side*>> directions;
        const char* edges;
    } cases[] = {
        {"chain of two", {".-", "~-", "~."}, {{{2, 0}, &Side::Right}}, "0,0>2,1 bottom>left\n"},
        {"no cell after the chain", {".", "~"}, {}, ""},
        {"ring",
         {".-", "~~", "~~"},
         {{{1, 0}, &Side::Bottom},
          {{2, 0}, &Side::Right},
          {{2, 1}, &Side::Top},
          {{1, 1}, &Side::Left}},
         ""},
        {"back into its source",
         {".~", "~~", "~~"},
         {{{2, 0}, &Side::Right},
          {{2, 1}, &Side::Top},
          {{1, 1}, &Side::Top},
          {{0, 1}, &Side::Left}},
         ""},
    };
    // In the first case a chip leaves (0, 0) at the bottom, falls through (1, 0), is turned right
    // by (2, 0) and enters (2, 1) from the left. The two fall-through cells become one edge,
    // "0,0>2,1 bottom>left".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InitRig rig({});
        int32_t r = 0;
        for (std::string_view row : c.rows) {
            for (int32_t col = 0; col < static_cast<int32_t>(row.size()); ++col) {
                const char ch = row[static_cast<size_t>(col)];
                // On this empty level getCell yields a new cell, so a '-' has to skip the call for
                // the position to stay without one.
                if (ch != '-')
                    rig.level().field.cells.getCell(r, col).type =
                        ch == '~' ? &CellType::Fallthrough : &CellType::Normal;
            }
            ++r;
        }
        // Directions are set after the types because they turn the path inside the chain. Cells
        // not listed keep the default, bottom.
        for (const auto& [pos, side] : c.directions)
            rig.level().field.cells.getCell(pos.first, pos.second).direction = side;
        // In the ring the path runs (1, 0), (2, 0), (2, 1), (1, 1) and back to (1, 0). Following
        // it has to end without a target, or this call would not return. In the last case the path
        // comes back to (0, 0) itself, which makes no edge either.
        rig.init();
        EXPECT_EQ(rig.softEdges(), c.edges);
    }
}

TEST(EngineInitializerTest, AGeneratorWithoutACellStillDrawsItsSeedsAndGetsNoEdge) {
    // Blocked, falling through, and no cell at all: each node is made and seeded, and the
    // engine generator is left where a generator on a real cell would leave it.
    InitRig bare({".#", "~."});
    bare.init();
    InitRig rig({".#", "~."});
    for (const auto& [row, column] : {std::pair{0, 1}, {1, 0}, {4, 4}})
        rig.addGenerator(row, column);
    // Three generators on the one cell (0, 0) need three different sides, because a node is found
    // by row, column and side. The count matches the three misplaced ones, so the draws must match
    // too.
    InitRig real({".#", "~."});
    for (int32_t i = 0; i < 3; ++i)
        real.addGenerator(0, 0, i == 0 ? Side::Top : i == 1 ? Side::Left : Side::Right);
    EXPECT_EQ(rig.failure(), "");
    real.init();
    EXPECT_EQ(rig.engine.rng().stateToString(), real.engine.rng().stateToString());
    // Without this check the equality above would also hold if generators drew nothing at all.
    EXPECT_NE(rig.engine.rng().stateToString(), bare.engine.rng().stateToString());
    for (const auto& [row, column] : {std::pair{0, 1}, {1, 0}, {4, 4}})
        EXPECT_NE(rig.engine.field().generators().find(row, column, Side::Top), nullptr);
    // No generator here sits on an engine cell, so an ingoing edge without a source cell would
    // have to come from one of the misplaced nodes.
    for (EngineCell* cell : rig.engine.field().allCells()) {
        for (CellEdge* edge = cell->ingoingFirst; edge; edge = edge->nextIngoing)
            EXPECT_NE(edge->source, nullptr) << cell->row << "," << cell->column;
    }
    // Nodes without an edge stay in the field, so play has to get past them as well as the start.
    EXPECT_NO_THROW(rig.engine.simulate(20000));
}

TEST(EngineInitializerTest, GeneratorWeightsComeFromTheGeneratorOrTheLevelDefaults) {
    InitRig rig({"...."});
    // The level uses colours 0 to 3 and Super. The weights below for colours 4 and 5 lie outside
    // that set on purpose.
    rig.level().info.colors().setFromCount(4);
    rig.level().info.colors().add(Color::Super);
    // Uses the defaults, and the level's defaults are custom: the level's weights.
    GeneratorWeights& defaults = rig.level().info.colors().default_generator();
    defaults.setUseDefaults(false);
    // Zeroing first makes the expected arrays hold nothing but the weights set here.
    defaults.resetWeightsToZero();
    defaults.setWeightForColor(Color::Exact(0), 7);
    defaults.setWeightForColor(Color::Exact(5), 9);
    rig.addGenerator(0, 0);
    // Its own weights: every colour with an engine slot, used by the level or not.
    Generator& own = rig.addGenerator(0, 1);
    own.setUseDefaults(false);
    own.resetWeightsToZero();
    own.setWeightForColor(Color::Exact(1), 3);
    own.setWeightForColor(Color::Exact(4), 4);
    own.setWeightForColor(Color::Super, 5);
    rig.init();
    Field& field = rig.engine.field();
    using W = std::array<int32_t, 8>;
    // An exact colour stands at its own index and Super in slot 6. The 9 for colour 5 and the 4
    // for colour 4 arrive although the level does not use these colours, so the weights are not
    // filtered by the level's set.
    EXPECT_EQ(field.generators().find(0, 0, Side::Top)->weights, (W{7, 0, 0, 0, 0, 9, 0, 0}));
    EXPECT_EQ(field.generators().find(0, 1, Side::Top)->weights, (W{0, 3, 0, 0, 4, 0, 5, 0}));
}

TEST(EngineInitializerTest, GeneratorSequencesTakeTheirFormFromTheNewFlag) {
    InitRig rig({"..."});
    rig.addGenerator(0, 0).sequence = "@(1, 2)";
    Generator& legacy = rig.addGenerator(0, 1);
    // The closing bracket has no partner, but the legacy form keeps the text as written and starts
    // reading at 0, without a parse at the start.
    legacy.sequence = "12)";
    legacy.new_sequence = false;
    rig.addGenerator(0, 2).sequence = "1 12";
    // The capture has to exist before init, because the parse error is logged during it.
    testing_support::LogCapture log;
    rig.init();
    GeneratorNodes& nodes = rig.engine.field().generators();
    const GeneratorNode& language = *nodes.find(0, 0, Side::Top);
    EXPECT_NE(language.sequence, nullptr);
    EXPECT_EQ(language.sequenceOld, nullptr);
    const GeneratorNode& old = *nodes.find(0, 1, Side::Top);
    ASSERT_NE(old.sequenceOld, nullptr);
    EXPECT_EQ(old.sequence, nullptr);
    EXPECT_EQ(old.sequenceOld->sequence, "12)");
    EXPECT_EQ(old.sequenceOld->seqPointer, 0);
    // A text that does not parse is logged and the generator drops weighted chips.
    const GeneratorNode& bad = *nodes.find(0, 2, Side::Top);
    EXPECT_EQ(bad.sequence, nullptr);
    EXPECT_EQ(bad.sequenceOld, nullptr);
    const auto errors = log.at("error");
    // Exactly one entry shows that the other two generators load without complaint. Init does not
    // throw for the bad text, so the log is the one place where it is reported.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].sender, "loader");
    // The tag '12' covers offsets 2 and 3 of "1 12", so the reported position 4 is the one behind
    // it.
    EXPECT_EQ(errors[0].text,
              "Parse error in generator: parse failed at 4: invalid tag '12'\n"
              "Generator at row 0, column 2 (side top): 1 12");
}

// A valve text gives its words as tags; a level with automatic valves labels a generator
// without a valve text with the tags its language sequence can still deliver.
TEST(EngineInitializerTest, GeneratorValvesComeFromTheValveTextOrTheSequencesTags) {
    struct Case {
        const char* name;
        std::optional<std::string> valve;
        std::optional<std::string> sequence;
        bool newSequence;
        bool autoValves;
        bool bubbles;
        // None: the node has no valve.
        std::optional<std::vector<std::string>> tags;
    };
    using Tags = std::vector<std::string>;
    // Automatic tags come in the order the sequence first names them and without repeats: "@(bomb,
    // F, 1, bomb)" gives bomb, fish and purple. The digit 1 is labelled purple, 2 blue, and F
    // fish, or bubble when bubbles_override is set.
    const Case cases[] = {
        {"words", "bomb red", std::nullopt, true, false, false, Tags{"bomb", "red"}},
        {"blanks between and around", "\t bomb  \tred  ", std::nullopt, true, false, false,
         Tags{"bomb", "red"}},
        {"text wins over automatic", "ice", "@(bomb, 1)", true, true, false, Tags{"ice"}},
        {"blank text: none, and no automatic either", "  \t ", "@(bomb, 1)", true, true, false,
         std::nullopt},
        {"empty text counts as none", "", "@(bomb, F)", true, true, false, Tags{"bomb", "fish"}},
        {"automatic, in collection order", std::nullopt, "@(bomb, F, 1, bomb)", true, true, false,
         Tags{"bomb", "fish", "purple"}},
        {"fish shown as bubble", std::nullopt, "@(F, 2)", true, true, true, Tags{"bubble", "blue"}},
        {"automatic valves off", std::nullopt, "@(bomb, 1)", true, false, false, std::nullopt},
        {"no sequence", std::nullopt, std::nullopt, true, true, false, std::nullopt},
        {"legacy sequence", std::nullopt, "12B", false, true, false, std::nullopt},
        {"sequence that does not parse", std::nullopt, "1 12", true, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values run through every case, because the flag may only be carried over to the
        // valve and must not change which tags it gets.
        for (const bool finite : {false, true}) {
            InitRig rig({"..."});
            rig.level().info.auto_valves = c.autoValves;
            rig.level().info.bubbles_override = c.bubbles;
            Generator& generator = rig.addGenerator(0, 1);
            generator.valve = c.valve;
            generator.valve_finite = finite;
            generator.sequence = c.sequence;
            generator.new_sequence = c.newSequence;
            testing_support::LogCapture log;
            rig.init();
            const GeneratorNode& node = *rig.engine.field().generators().find(0, 1, Side::Top);
            // Without tags the node must have no valve at all, not one with an empty list. This
            // has to hold for a finite valve too.
            if (!c.tags) {
                EXPECT_EQ(node.valve, nullptr);
                continue;
            }
            ASSERT_NE(node.valve, nullptr);
            EXPECT_EQ(node.valve->tags, *c.tags);
            EXPECT_EQ(node.valve->finite, finite);
        }
    }
}

TEST(EngineInitializerTest, AGeneratorSequenceWhoseSnailHoldsNothingStopsTheStart) {
    InitRig rig({".."});
    // This snail holds '1' and is accepted, so the error has to name the generator in column 1.
    rig.addGenerator(0, 0).sequence = "snail'1'";
    // The egg holds '2', but the snail has nothing in quotes; the 3 after it does not count as its
    // content. The bad item stands inside a collection, so the check has to look into nested
    // items.
    rig.addGenerator(0, 1).sequence = "@(1, egg'2', snail 3)";
    EXPECT_EQ(rig.failure(),
              "invalid_generator: Generator at row 0, column 1 (side top): doesn't have "
              "generator for snail");
}

TEST(EngineInitializerTest, DefaultLevelWeightsGiveEachUsedColourOne) {
    InitRig rig({"."});
    rig.level().info.colors().setFromCount(4);
    rig.addGenerator(0, 0);
    rig.init();
    // The four colours of the level get 1 each and the other slots stay 0, Super's slot 6 among
    // them.
    EXPECT_EQ(rig.engine.field().generators().find(0, 0, Side::Top)->weights,
              (std::array<int32_t, 8>{1, 1, 1, 1, 0, 0, 0, 0}));
}

// A generator taking the level's colours has nothing to draw from an empty colour set: the
// level is refused naming it, before any chip falls.
TEST(EngineInitializerTest, AGeneratorDrawingFromAnEmptyColourSetRefusesTheLevel) {
    // Colorless alone counts as no colour, while Super alone is enough to draw from. A generator
    // with its own weights does not need the level's set, and one without a cell drops nothing, so
    // both are accepted with the set empty.
    const struct {
        const char* name;
        std::function<void(InitRig&)> build;
        const char* failure;
    } cases[] = {
        {"default weights", [](InitRig& rig) { rig.addGenerator(0, 1, Side::Left); },
         "generator_without_colors: The generator at row 0, column 1 (side left) draws from the "
         "level's colour set, which has no colour"},
        {"colourless only",
         [](InitRig& rig) {
             rig.level().info.colors().add(Color::Colorless);
             rig.addGenerator(0, 0);
         },
         "generator_without_colors: The generator at row 0, column 0 (side top) draws from the "
         "level's colour set, which has no colour"},
        {"super only",
         [](InitRig& rig) {
             rig.level().info.colors().add(Color::Super);
             rig.addGenerator(0, 0);
         },
         ""},
        {"its own weights",
         [](InitRig& rig) {
             Generator& own = rig.addGenerator(0, 0);
             own.setUseDefaults(false);
             own.resetWeightsToZero();
             own.setWeightForColor(Color::Exact(2), 5);
         },
         ""},
        {"no cell", [](InitRig& rig) { rig.addGenerator(3, 3); }, ""},
    };
    for (const auto& c : cases) {
        InitRig rig({".."});
        // Clearing comes before build, so the set holds just what the case adds to it.
        rig.level().info.colors().clear();
        c.build(rig);
        EXPECT_EQ(rig.failure(), c.failure) << c.name;
        // The importer is shared through Instance(), so an import left open by a refused level
        // would carry over to the next engine.
        EXPECT_FALSE(LevelImporter::Instance().isImporting()) << c.name;
    }
}

// Every behaviour not built is refused when the engine starts, naming what is missing;
// valves (a label for the view) are accepted.
TEST(EngineInitializerTest, LevelPartsThisEngineCannotPlayAreRefusedByName) {
    // Gives a build function that puts a cover of the type on (0, 1). It captures the type by
    // reference, so the argument must be an object that outlives the table and not a temporary.
    const auto cover = [](const CoverType& type) {
        return [&type](InitRig& rig) {
            rig.level().field.cells.getCell(0, 1).covers.put(CoverTemplate::Make(type));
        };
    };
    // An empty failure means that the engine starts with this content. Refused are the egg without
    // container data and the liquid ids next to either end of the range, 64 and -1.
    const struct {
        const char* name;
        std::function<void(InitRig&)> build;
        const char* failure;
    } cases[] = {
        {"sequence", [](InitRig& rig) { rig.addGenerator(0, 0).sequence = "red*3"; }, ""},
        {"legacy sequence",
         [](InitRig& rig) {
             Generator& generator = rig.addGenerator(0, 0);
             generator.sequence = "12(3B)";
             generator.new_sequence = false;
         },
         ""},
        {"valve", [](InitRig& rig) { rig.addGenerator(0, 0).valve = "fish"; }, ""},
        {"blank valve", [](InitRig& rig) { rig.addGenerator(0, 0).valve = "   "; }, ""},
        {"special generation",
         [](InitRig& rig) { rig.level().getSpecialGenerator(SpecialGeneratorType::Diamonds); }, ""},
        {"egg without its data",
         [](InitRig& rig) {
             // The null second argument leaves the egg without container data, so nothing says
             // what comes out of it.
             rig.level().field.cells.getCell(0, 1).setChip(
                 ChipTemplate::Make(ChipRegistry::Egg(0), nullptr));
         },
         "missing_chip_data: Chip 'egg' at row 0, column 1 has no container data saying what it "
         "holds"},
        {"chocolate", cover(CoverRegistry::Chocolate(0)), ""},
        {"hot lava", cover(CoverRegistry::HotLava(0)), ""},
        {"volcano", cover(CoverRegistry::Volcano(0)), ""},
        {"hot volcano", cover(CoverRegistry::HotVolcano(0)), ""},
        {"gum cover", cover(CoverRegistry::Gum()), ""},
        {"gum tile",
         [](InitRig& rig) {
             rig.level().field.cells.getCell(0, 1).tiles.put(
                 TileTemplate::Make(TileRegistry::Gum()));
         },
         ""},
        {"grass tile",
         [](InitRig& rig) {
             rig.level().field.cells.getCell(0, 1).tiles.put(
                 TileTemplate::Make(TileGrass::Instance()));
         },
         ""},
        {"belt tile",
         [](InitRig& rig) {
             rig.level().field.cells.getCell(0, 1).tiles.put(
                 TileTemplate::Make(TileBelt::Get(2, 0)));
         },
         ""},
        {"energy cube",
         [](InitRig& rig) {
             rig.level().field.cells.getCell(0, 1).setSubchip(
                 SubchipTemplate::Make(SubchipRegistry::Energycube()));
         },
         ""},
        {"liquid id beyond the range",
         [](InitRig& rig) { rig.level().field.liquid.getCell(0, 1).type = 64; },
         "invalid_liquid_id: Liquid id 64 at row 0, column 1 is outside 0 to 63"},
        {"negative liquid id",
         [](InitRig& rig) { rig.level().field.liquid.getCell(0, 0).type = -1; },
         "invalid_liquid_id: Liquid id -1 at row 0, column 0 is outside 0 to 63"},
        {"entry from outside",
         [](InitRig& rig) {
             // The zone covers row 1 alone, so the cells of row 0 lie above it and outside the
             // start frame. A board whose chips can enter from there is accepted.
             rig.level().field.cells.getCell(1, 0).type = &CellType::Normal;
             rig.level().appendZone(Zone::Make("Start", 1, 0, 1, 1));
         },
         ""},
    };
    for (const auto& c : cases) {
        InitRig rig({".."});
        c.build(rig);
        EXPECT_EQ(rig.failure(), c.failure) << c.name;
    }
}

TEST(EngineInitializerTest, TheAlternatePresetStartsAPlayInItsBonusSet) {
    InitRig rig({"."});
    // Called directly because init uses a fixed preset, and the bonus mode depends on the preset.
    rig.engine.initializeFromLevel(rig.instance, EnginePresetRegistry::OrbhavenNew, nullptr);
    EXPECT_EQ(rig.engine.getBonusMode(), BonusMode::Alternate);
    EXPECT_EQ(rig.engine.field().allCells().size(), 1u);
}

TEST(EngineInitializerTest, CellsSpanningMoreThanTheFrameLimitAreRefusedBeforeAnyAllocation) {
    const struct {
        int32_t row;
        int32_t column;
        const char* failure;
    } cases[] = {
        {255, 0, ""},
        {256, 0,
         "level_too_large: Level cells span rows 0 to 256, columns 0 to 0; a level spans at most "
         "256 rows and columns"},
        {0, 16383,
         "level_too_large: Level cells span rows 0 to 0, columns 0 to 16383; a level spans at "
         "most 256 rows and columns"},
        {-16383, 16383,
         "level_too_large: Level cells span rows -16383 to 0, columns 0 to 16383; a level spans "
         "at most 256 rows and columns"},
    };
    for (const auto& c : cases) {
        InitRig rig({"."});
        // The cell (0, 0) from the text stays, so the span is measured together with it. Rows 0 to
        // 255 are 256 and pass; 0 to 256 are 257 and fail. A negative row moves the lower end, as
        // in -16383 to 0.
        rig.level().field.cells.getCell(c.row, c.column).type = &CellType::Normal;
        EXPECT_EQ(rig.failure(), c.failure) << c.row << "," << c.column;
        // True for a case that expects a refusal. The field then has no cells, which shows that
        // the span is checked before they are made.
        if (*c.failure) {
            EXPECT_TRUE(rig.engine.field().allCells().empty());
        }
    }
    // A blocked cell makes nothing, so it does not count.
    InitRig blocked({"."});
    blocked.level().field.cells.getCell(0, 16383).type = &CellType::Blocked;
    EXPECT_EQ(blocked.failure(), "");
}

TEST(EngineInitializerTest, AnImportRefusedHalfWayIsAbortedAndHoldsNothing) {
    InitRig rig({".."});
    // This chip needs no container data and its cell comes first, so the import is under way when
    // the egg at (0, 1) is refused.
    rig.level().field.cells.getCell(0, 0).setChip(
        ChipTemplate::Make(ChipRegistry::Regulars().Normal(Color::Colorless), nullptr));
    rig.level().field.cells.getCell(0, 1).setChip(
        ChipTemplate::Make(ChipRegistry::Egg(0), nullptr));
    EXPECT_NE(rig.failure(), "");
    EXPECT_FALSE(LevelImporter::Instance().isImporting());
}

TEST(EngineInitializerTest, TheStartFrameIsTheStartZoneOrTheCellsOfTheFirstNineRowsAndColumns) {
    {
        // The last row has 11 cells, but the frame stops at column 8, the ninth. The '-' positions
        // do not move its left edge, because other rows have a cell in column 0.
        InitRig rig({"-.", "..", "-.", "..........."});
        rig.init();
        const FieldFrame& frame = rig.engine.field().activeFrame;
        EXPECT_EQ(frame.minRow, 0);
        EXPECT_EQ(frame.minColumn, 0);
        EXPECT_EQ(frame.maxRow, 3);
        EXPECT_EQ(frame.maxColumn, 8);
    }
    {
        // The cells outside lie below: no chip enters from them.
        InitRig rig({"..", "..", ".."});
        // The corners are (1, 0) and (0, 1), bottom left and top right. The frame still runs from
        // the smaller to the larger row and column.
        rig.level().appendZone(Zone::Make("Start", 1, 0, 0, 1));
        rig.init();
        const FieldFrame& frame = rig.engine.field().activeFrame;
        EXPECT_EQ(frame.minRow, 0);
        EXPECT_EQ(frame.minColumn, 0);
        EXPECT_EQ(frame.maxRow, 1);
        EXPECT_EQ(frame.maxColumn, 1);
        // Two rows by two columns: the cells of row 2 exist in the field but are not active.
        EXPECT_EQ(rig.engine.field().activeCells.size(), 4u);
    }
    {
        InitRig rig({});
        // (9, 9) is the first position past the nine rows and columns, so the level has a cell but
        // the start frame has none.
        rig.level().field.cells.getCell(9, 9).type = &CellType::Normal;
        EXPECT_EQ(rig.failure(), "active_frame_empty: Invalid start zone");
    }
}

// The active cells in order with their indices, and every subchip node with the cell it binds,
// the cube it holds and its edges in list order.
std::vector<std::string> startShape(Field& field) {
    const auto at = [](int32_t row, int32_t column) {
        return std::to_string(row) + "," + std::to_string(column);
    };
    std::vector<std::string> out;
    for (const EngineCell* cell : field.activeCells) {
        out.push_back("cell " + at(cell->row, cell->column) + " #" +
                      std::to_string(cell->activeIndex) + (cell->active ? "" : " inactive"));
    }
    // The edges are written in list order, so two shapes are equal only if the lists were also
    // built in the same order, not just with the same links.
    for (const SubchipCell* node : field.subchipFlow().cells()) {
        std::string line = "node " + at(node->row(), node->column());
        line += node->fieldCell ? " bound" : " -";
        line += node->incoming ? " cube" : "";
        for (const SubchipEdge* e = node->outgoingEdge; e; e = e->nextOutgoing)
            line += " >" + at(e->target->row(), e->target->column());
        for (const SubchipEdge* e = node->incomingEdge; e; e = e->nextIncoming)
            line += " <" + at(e->source->row(), e->source->column());
        out.push_back(line);
    }
    return out;
}

TEST(EngineInitializerTest, TheStartFrameHoldsTheSubchipNodesOfTheBuiltGravityAsARebuildWould) {
    // A board the start frame covers whole (filled once, at the import) and one wider than it,
    // each with a cube.
    const auto check = [](std::initializer_list<std::string_view> rows) {
        InitRig rig(rows);
        rig.level().field.cells.getCell(0, 1).setSubchip(
            SubchipTemplate::Make(SubchipRegistry::Energycube()));
        rig.init();
        Field& field = rig.engine.field();
        const std::vector<std::string> shape = startShape(field);
        // This and the next two checks make sure that there is something to compare. Two empty
        // shapes would be equal as well. A failed ASSERT leaves this lambda only, so the other
        // board is still checked.
        ASSERT_GT(field.subchipFlow().cells().size(), 1u);
        EXPECT_NE(field.subchipFlow().cells()[1]->outgoingEdge, nullptr) << "nodes have edges";
        EXPECT_NE(field.subchipFlow().cells()[1]->incoming, nullptr) << "the cube is bound";
        // The reset drops the nodes of the start, so that filling the frame builds them anew from
        // the finished gravity. An equal shape then means that the start did not bind nodes to
        // edges or cubes that were still incomplete.
        field.subchipFlow().reset();
        field.fillActiveFrame();
        EXPECT_EQ(startShape(field), shape);
    };
    check({"...", "-..", "..."});
    // More than nine columns, so the start frame leaves some of the cells out.
    check({"...........", ".........."});
}

TEST(EngineInitializerTest, ZonesAreRegisteredByNameTheLaterOneWinning) {
    InitRig rig({"..."});
    rig.level().appendZone(Zone::Make("a", 0, 0, 0, 0));
    // A zone without a name can't be looked up, and registering it must not disturb the named
    // ones.
    rig.level().appendZone(Zone::Make(std::nullopt, 0, 0, 0, 1));
    // The corners (3, 2) and (1, 0) come with the larger one first. The engine zone puts them in
    // order: left 0, top 1, right 2, bottom 3. It also replaces the earlier "a", which covered
    // just (0, 0).
    rig.level().appendZone(Zone::Make("a", 3, 2, 1, 0));
    rig.init();
    const EngineZone* zone = rig.engine.zones().getZone("a");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->left, 0);
    EXPECT_EQ(zone->top, 1);
    EXPECT_EQ(zone->right, 2);
    EXPECT_EQ(zone->bottom, 3);
}

class RecordingGoals : public GoalSetup {
public:
    // Notes the task as "type target". The answer false for "ice" marks it as unknown, upon which
    // the initializer logs a warning and goes on with the next task.
    bool addGoalTask(std::string_view typeId, int32_t target) override {
        log.push_back(std::string(typeId) + " " + std::to_string(target));
        return typeId != "ice";
    }
    std::vector<std::string> log;
};

TEST(EngineInitializerTest, TheModesGoalComesBeforeTheLevelsTasksAndUnknownTasksAreSkipped) {
    InitRig rig({"."});
    RecordingGoals goals;
    // Has to be set before init, since the goals are added during that call. The setup is passed
    // as a pointer, so goals is declared where it lives through both rigs' use of it.
    rig.engine.initializer().setGoalSetup(&goals);
    rig.level().info.mode = &LevelMode::Fishes;
    rig.level().info.tasks().push_back(LevelTask::Make(*LevelTaskType::Find("ice"), 12));
    rig.level().info.tasks().push_back(LevelTask::Make(*LevelTaskType::Find("stone"), 4));
    testing_support::LogCapture capture;
    rig.init();
    // The mode's own goal comes first, as fish with target 0. The refused ice is still in the
    // list, because it is noted before the answer is given, and stone follows it.
    EXPECT_EQ(goals.log, (std::vector<std::string>{"fish 0", "ice 12", "stone 4"}));
    const auto warnings = capture.at("warning");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].sender, "level-loader");
    EXPECT_EQ(warnings[0].text, "Invalid task ice");

    InitRig tasks({"."});
    tasks.engine.initializer().setGoalSetup(&goals);
    // The same recorder serves both rigs, so the first one's entries have to go before the empty
    // check below means anything.
    goals.log.clear();
    tasks.init();
    EXPECT_TRUE(goals.log.empty());
}

TEST(EngineInitializerTest, AModeWithoutAGoalOrNoModeLeavesTheEngineInError) {
    InitRig trophy({"."});
    trophy.level().info.mode = &LevelMode::Trophy;
    EXPECT_EQ(trophy.failure(), "level_mode_not_implemented: Level mode 'trophy' not implemented");
    // The exception alone is not enough: the engine must also end in its error state. States are
    // single objects, hence the comparison by address.
    EXPECT_EQ(&trophy.engine.state(), &EngineState::Error);

    InitRig none({"."});
    none.level().info.mode = nullptr;
    EXPECT_EQ(none.failure(), "level_mode_missing: Level has no mode");
}

// Logs the import calls with the cells the field has at each.
class RecordingImport : public LevelContentImport {
public:
    void beginImport(Field& field) override { note("begin", field); }
    void importCellContents(Field& field, EngineCell& cell, Cell&) override {
        note("cell " + std::to_string(cell.row) + "," + std::to_string(cell.column), field);
    }
    void importPlate(Field& field, EngineBorder& border, CellBorder&) override {
        note("plate " + std::to_string(border.row()) + "," + std::to_string(border.column()),
             field);
    }
    void importFossil(Field& field, FossilTemplate&) override { note("fossil", field); }
    void endImport(Field& field) override { note("end", field); }
    void abortImport(Field& field) override { note("abort", field); }
    void importPadlock(Field& field, Padlock&) override { note("padlock", field); }

    // The cell count at the time of the call shows whether the board was already complete, which
    // the order of the calls alone would not tell.
    void note(const std::string& what, Field& field) {
        log.push_back(what + " (" + std::to_string(field.allCells().size()) + " cells)");
    }
    std::vector<std::string> log;
};

TEST(EngineInitializerTest, ContentsAreImportedOnceEveryCellExistsInTheFixedOrder) {
    // One of the four positions is blocked, so a complete board has 3 cells.
    InitRig rig({"..", "#."});
    RecordingImport import;
    rig.engine.initializer().setContentImport(&import);
    rig.level()
        .field.borders.getBorder(0, 0, Side::Right)
        .setPlate(PlateTemplate::Make(PlateRegistry::Blocker()));
    rig.level().field.padlocks.add(Padlock::Make());
    rig.init();
    // The import begins before there is a cell, but contents and plates meet the full 3, so an
    // importer may look at neighbours. Cells come before plates, and the padlock follows after the
    // end of the import.
    EXPECT_EQ(import.log, (std::vector<std::string>{"begin (0 cells)", "cell 0,0 (3 cells)",
                                                    "cell 0,1 (3 cells)", "cell 1,1 (3 cells)",
                                                    "plate 0,0 (3 cells)", "end (3 cells)",
                                                    "padlock (3 cells)"}));
    // Null brings back the level importer. The same engine is then started a second time on the
    // same level, and the one padlock found afterwards shows that the level's padlock is put on
    // the board once.
    rig.engine.initializer().setContentImport(nullptr);
    EXPECT_EQ(rig.failure(), "") << "the level importer puts the padlock on the board";
    EXPECT_EQ(rig.engine.field().padlockManager().padlocks().size(), 1u);
}

}  // namespace
