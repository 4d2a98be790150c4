// Engine snapshots: every fixture level played headless twice, once straight through and once
// saved after every turn and restored into a fresh engine before it goes on; both games must
// give the same transcript, score and generator state. Also the byte-level properties of the
// saver, the keys whose presence or order it decides, and the loader's refusals of damaged
// snapshots.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/GeneratorValve.h"
#include "match3/engine/field/generator/PseudoGenerator.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/snapshot/EngineLoader.h"
#include "match3/engine/snapshot/EngineSaver.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Side.h"
#include "match3/level/generator/Generator.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayOptions.h"
#include "match3/play/SampleLevels.h"
#include "random/JavaLCG.h"
#include "serialize/JsonParser.h"
#include "serialize/ReadObject.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

using namespace match3;
using match3::testing::AsciiBoard;
using match3::testing::gameConstants;

namespace {

const std::string Levels = std::string(GEMVALE_TEST_DATA) + "/levels/";
const std::string Demo = std::string(GEMVALE_TEST_DATA) + "/../../data/levels/demo.match3";

std::string pathOf(const SampleLevels::Entry& entry) {
    return entry.demo ? Demo : Levels + entry.file;
}

std::vector<uint8_t> bytesOf(const kestrel::ByteArray& data) {
    return std::vector<uint8_t>(data.data(), data.data() + data.length());
}

// The engine's own generator and every generator node's, as text.
std::string generatorState(Match3Engine& engine) {
    kestrel::ByteArray bytes;
    kestrel::StorePrettyJSON json;
    json.begin(bytes);
    json.storeObjectBegin("rng");
    engine.rng().save(json);
    json.storeObjectEnd();
    json.storeListBegin("nodes");
    engine.field().generators().iterate([&](GeneratorNode& node) {
        json.storeListElementBegin();
        node.store(json);
        json.storeListElementEnd();
    });
    json.storeListEnd();
    json.finalize();
    return bytes.toString();
}

// Empty when equal; otherwise the first line where the transcripts part. A snake's chain is
// not part of a snapshot: the restored board links its pieces again when a chain is first
// asked for, so the chain objects may be met in another order; their names are left out.
std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        std::string left = i < a.size() ? a[i] : "(end)";
        std::string right = i < b.size() ? b[i] : "(end)";
        static const std::regex chain("Snake#[0-9]+");
        left = std::regex_replace(left, chain, "Snake#");
        right = std::regex_replace(right, chain, "Snake#");
        if (left != right)
            return "line " + std::to_string(i) + ": " + left + " | " + right;
    }
    return std::string();
}

struct Game {
    std::vector<std::string> lines;
    int32_t score = 0;
    int32_t turns = 0;
    std::string generators;
    // Why the game could not be saved, when it could not.
    std::string refusal;
    int32_t restores = 0;
};

// Plays one game as the headless player does; with restore set, every rest between moves is
// saved, checked for stable bytes, loaded into a fresh engine that replaces the running one.
class Driver {
public:
    Driver(const std::string& path, const Match3EnginePreset* preset)
        : Driver(PlayFiles::ReadLevel(path), preset) {}
    Driver(std::unique_ptr<Level> level, const Match3EnginePreset* preset)
        : preset_(preset ? *preset : EnginePresetRegistry::Default()) {
        instance_.level = std::move(level);
        instance_.seed = 1;
        env_.allowFinish = true;
    }

    Game play(bool restore) {
        Game game;
        // A transcript names objects in the order it first meets them, and a restored engine
        // holds new objects: each stretch between two rests gets a listener of its own.
        auto listener = std::make_unique<RecordingListener>();
        auto engine = std::make_unique<Match3Engine>();
        engine->setConstants(&gameConstants());
        engine->setListener(listener.get());
        engine->initializeFromLevel(instance_, preset_, &env_);
        for (;;) {
            runTurn(*engine);
            if (&engine->state() != &EngineState::ReadyForMove || engine->turn() >= 300)
                break;
            game.lines.insert(game.lines.end(), listener->lines().begin(), listener->lines().end());
            game.lines.push_back("-- rest");
            listener = std::make_unique<RecordingListener>();
            if (restore && game.refusal.empty()) {
                try {
                    this->restore(engine);
                    ++game.restores;
                } catch (const EngineExternalError& e) {
                    if (e.code() != "snapshot_not_supported")
                        throw;
                    game.refusal = e.what();
                    if (game.restores == 0)
                        break;
                }
            }
            engine->setListener(listener.get());
            finderRng_.scrambleFrom(engine->rng().rng());
            finder_.start(engine->field(), finderRng_, engine->hint().suggestion);
            while (!finder_.process()) {
            }
            EngineMove* move = finder_.getBestMove();
            if (!move || !engine->moveProcessor().willAcceptMove(*move) ||
                !engine->moveProcessor().submitMove(*move).valid)
                break;
        }
        game.lines.insert(game.lines.end(), listener->lines().begin(), listener->lines().end());
        game.score = engine->score();
        game.turns = engine->turn();
        game.generators = generatorState(*engine);
        finder_.start(engine->field(), finderRng_, engine->hint().suggestion);
        engine->dispose();
        return game;
    }

private:
    static void runTurn(Match3Engine& engine) {
        while (&engine.state() == &EngineState::Yield && engine.timestamp() < 6000000) {
            if (engine.simulate(engine.timestamp() + PlayOptions::TicksPerCall) ==
                Match3Engine::SimulationCompleted)
                break;
        }
    }

    void restore(std::unique_ptr<Match3Engine>& engine) {
        kestrel::ByteArray first;
        saver_.save(*engine, false, first);
        kestrel::ByteArray again;
        saver_.save(*engine, false, again);
        ASSERT_EQ(bytesOf(first), bytesOf(again)) << "two saves of one engine differ";
        if (full_) {
            // The level travels too: the engine goes on with the level read from the snapshot.
            kestrel::ByteArray whole;
            saver_.save(*engine, true, whole);
            loader_.load(engine, whole, instance_.level);
        } else {
            loader_.load(engine, first);
        }
        ASSERT_EQ(&engine->state(), &EngineState::ReadyForMove);
        kestrel::ByteArray reloaded;
        saver_.save(*engine, false, reloaded);
        ASSERT_EQ(bytesOf(first), bytesOf(reloaded)) << "save, load and save again differ";
    }

public:
    // Restores from full snapshots instead of shallow ones.
    bool full_ = false;

private:
    LevelInstance instance_;
    const Match3EnginePreset& preset_;
    Match3Environment env_;
    BestMoveFinder finder_;
    kestrel::JavaLCG finderRng_;
    EngineSaver saver_;
    EngineLoader loader_;
};

}  // namespace

TEST(EngineSnapshot, EveryFixtureLevelPlaysTheSameWhenRestoredAfterEveryTurn) {
    // The fixtures whose transcripts are recorded under the alternate preset too.
    const std::set<std::string> bothPresets = {
        "play-bonuses.match3",   "play-special-chips.match3", "play-waterfish.match3",
        "play-road-walk.match3", "play-collectibles.match3",  "play-critters.match3"};
    std::set<std::string> refused;
    for (const SampleLevels::Entry& entry : SampleLevels::All()) {
        std::vector<const Match3EnginePreset*> presets = {nullptr};
        if (bothPresets.count(entry.file))
            presets.push_back(&EnginePresetRegistry::OrbhavenNew);
        for (const Match3EnginePreset* preset : presets) {
            SCOPED_TRACE(entry.file + (preset ? "@" + preset->id() : std::string()));
            Driver driver(pathOf(entry), preset);
            const Game straight = driver.play(false);
            const Game restored = driver.play(true);
            if (restored.restores == 0) {
                EXPECT_NE(restored.refusal, "");
                refused.insert(entry.file);
                continue;
            }
            // Saved after every turn, not only until something could not be saved.
            EXPECT_EQ(restored.refusal, "");
            EXPECT_EQ(restored.restores, straight.turns);
            EXPECT_EQ(firstDifference(restored.lines, straight.lines), "");
            EXPECT_EQ(restored.score, straight.score);
            EXPECT_EQ(restored.turns, straight.turns);
            EXPECT_EQ(restored.generators, straight.generators);
        }
    }
    EXPECT_EQ(refused, std::set<std::string>());
}

namespace {

// Every pseudo generator on the edges into the frame: where the edge runs and what it counted.
// An engine started on the instance's level with seed 1 and run until it waits for a move.
std::unique_ptr<Match3Engine> startedEngine(LevelInstance& instance, Match3Environment& env,
                                            NullListener& quiet) {
    instance.seed = 1;
    auto engine = std::make_unique<Match3Engine>();
    engine->setConstants(&gameConstants());
    engine->setListener(&quiet);
    engine->initializeFromLevel(instance, EnginePresetRegistry::Default(), &env);
    while (&engine->state() == &EngineState::Yield &&
           engine->simulate(engine->timestamp() + PlayOptions::TicksPerCall) !=
               Match3Engine::SimulationCompleted) {
    }
    return engine;
}

std::vector<std::string> pseudoGenerators(Field& field) {
    std::vector<std::string> out;
    for (EngineCell* cell : field.activeCells) {
        for (CellEdge* edge = cell->ingoingFirst; edge; edge = edge->nextIngoing) {
            auto* pseudo = dynamic_cast<PseudoGenerator*>(edge->generator());
            if (!pseudo)
                continue;
            std::string line =
                std::to_string(edge->source->row) + "," + std::to_string(edge->source->column) +
                ">" + std::to_string(cell->row) + "," + std::to_string(cell->column) + " " +
                std::to_string(pseudo->totalWeight) + "/" + std::to_string(pseudo->totalInstances);
            for (size_t slot = 0; slot < PseudoGenerator::SlotCount; ++slot)
                line += " " + std::to_string(pseudo->colorWeights[slot]) + ":" +
                        std::to_string(pseudo->adjustedWeights[slot]) + ":" +
                        std::to_string(pseudo->colorInstances[slot]);
            out.push_back(line);
        }
    }
    return out;
}

}  // namespace

TEST(EngineSnapshot, PseudoGeneratorsAreRebuiltFromTheBoardWhenLoaded) {
    LevelInstance instance;
    instance.level = PlayFiles::ReadLevel(Levels + "play-entry-from-outside.match3");
    Match3Environment env;
    NullListener quiet;
    std::unique_ptr<Match3Engine> engine = startedEngine(instance, env, quiet);
    ASSERT_EQ(&engine->state(), &EngineState::ReadyForMove);
    EngineSaver saver;
    kestrel::ByteArray bytes;
    saver.save(*engine, false, bytes);
    auto loaded = std::make_unique<Match3Engine>();
    loaded->setConstants(&gameConstants());
    loaded->setListener(&quiet);
    loaded->beginPlay(*instance.level, 1);
    EngineLoader loader;
    loader.load(loaded, bytes);
    // The running engine counted at the start of its turn; counted again now, it must hold what
    // the loaded engine counted from the same board.
    engine->field().rescanGenerators();
    const std::vector<std::string> expected = pseudoGenerators(engine->field());
    // Each of the frame's nine top cells is fed from above, straight and across (the corner
    // cells from one side only).
    EXPECT_EQ(expected.size(), 25u);
    EXPECT_EQ(pseudoGenerators(loaded->field()), expected);
    loaded->dispose();
    engine->dispose();
}

TEST(EngineSnapshot, GamesRestoredFromFullSnapshotsAfterEveryTurnPlayTheSame) {
    for (const char* file :
         {"play-scripted.match3", "play-waves.match3", "play-entry-from-outside.match3"}) {
        SCOPED_TRACE(file);
        const Game straight = Driver(Levels + file, nullptr).play(false);
        Driver driver(Levels + file, nullptr);
        driver.full_ = true;
        const Game restored = driver.play(true);
        EXPECT_EQ(restored.refusal, "");
        EXPECT_EQ(restored.restores, straight.turns);
        EXPECT_EQ(firstDifference(restored.lines, straight.lines), "");
        EXPECT_EQ(restored.score, straight.score);
        EXPECT_EQ(restored.generators, straight.generators);
    }
}

TEST(EngineSnapshot, ScriptsHoldingTasksZonesDecorAndTriggersPlayTheSameWhenRestored) {
    // Every kind of engine object a script value or a trigger can hold: a task made by the
    // script and named by a trigger, decor in a table, a named zone, a trap trigger, closures
    // sharing a table, and a trigger value kept in a global.
    const char* chunk =
        "extra = Task.Create('blue', 6)\n"
        "marks = {Decor.Create('trap_pointer', 0, 0)}\n"
        "start = Zone('Start')\n"
        "watch = Zone.new(0, 0, 4, 4)\n"
        "Trap(watch, function() trapped = (trapped or 0) + 1 end)\n"
        "OnTaskScore(extra, function(t) seen = (seen or 0) + 1\n"
        "  if seen == 1 then marks[2] = Decor.Create('trap_pointer', 1, 1) end end)\n"
        "local counts = {turns = 0}\n"
        "OnTurnStart(function() counts.turns = counts.turns + 1; Repeat() end)\n"
        "last = OnScore(function() counts.score = Score(); Repeat() end)\n"
        "When('Score() >= 3', function() Print('three', Score(), counts.turns) end)\n";
    for (const char* file : {"play-20x20.match3", "play-plain.match3"}) {
        SCOPED_TRACE(file);
        auto level = [&] {
            std::unique_ptr<Level> made = PlayFiles::ReadLevel(Levels + file);
            ScriptChunk* script = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "extra");
            script->copySource(chunk);
            made->script.addChunk(script);
            return made;
        };
        const Game straight = Driver(level(), nullptr).play(false);
        const Game restored = Driver(level(), nullptr).play(true);
        EXPECT_EQ(restored.refusal, "");
        EXPECT_GT(restored.restores, 3);
        EXPECT_EQ(firstDifference(restored.lines, straight.lines), "");
        EXPECT_EQ(restored.score, straight.score);
        EXPECT_EQ(restored.turns, straight.turns);
        EXPECT_EQ(restored.generators, straight.generators);
    }
}

// Keys whose presence or order the saver decides: a generator node's "weight" list runs in
// the level model's colour order, and "decor" appears only when some decor was numbered.
namespace {

std::string compact(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\n' && c != '\t' && c != ' ')
            out += c;
    }
    return out;
}

// The node's snapshot element as compact JSON text.
std::string elementOf(const GeneratorNode& node) {
    kestrel::ByteArray bytes;
    kestrel::StorePrettyJSON json;
    json.begin(bytes);
    node.store(json);
    json.finalize();
    return compact(bytes.toString());
}

std::string weightListOf(const GeneratorNode& node) {
    const std::string element = elementOf(node);
    const size_t at = element.find("\"weight\":");
    return at == std::string::npos ? std::string()
                                   : element.substr(at, element.find(']', at) - at + 1);
}

// The top-level keys of the snapshot's text form, in order.
std::string topKeys(Match3Engine& engine) {
    EngineSaver saver;
    kestrel::ByteArray text;
    saver.save(engine, false, text, false);
    std::string keys;
    const std::string all = text.toString();
    size_t start = 0;
    for (size_t end = all.find('\n'); end != std::string::npos; end = all.find('\n', start)) {
        const std::string line = all.substr(start, end - start);
        start = end + 1;
        if (line.size() > 2 && line[0] == '\t' && line[1] == '"')
            keys += line.substr(1, line.find('"', 2)) + " ";
    }
    return keys;
}

}  // namespace

// The elements follow the level colours: colourless (the spare slot), super, then purple,
// blue, green, orange, red and yellow (slots 0 to 5).
TEST(EngineSnapshot, AGeneratorsWeightListFollowsTheLevelColourOrder) {
    AsciiBoard board(".\ngen 0,0 top\n");
    GeneratorNode& node = *board.field.generators().find(0, 0, Side::Top);
    struct Case {
        std::array<int32_t, GeneratorNode::SlotCount> slots;
        const char* list;
    };
    const Case cases[] = {
        // A new node: 100 on the six exact colours, 0 for super and the spare slot.
        {{100, 100, 100, 100, 100, 100, 0, 0}, R"("weight":[{"w":0},{"w":0},{},{},{},{},{},{}])"},
        {{10, 11, 12, 13, 14, 15, 16, 17},
         R"("weight":[{"w":17},{"w":16},{"w":10},{"w":11},{"w":12},{"w":13},{"w":14},{"w":15}])"},
        {{100, 100, 100, 100, 7, 100, 100, 100}, R"("weight":[{},{},{},{},{},{},{"w":7},{}])"},
        {{100, 100, 100, 100, 100, 100, 100, 100}, ""},
    };
    for (const Case& c : cases) {
        node.weights = c.slots;
        EXPECT_EQ(weightListOf(node), c.list);
        // What is written reads back into the same slots.
        AsciiBoard other(".\n");
        kestrel::ReadObject read;
        read.setSource(kestrel::JsonParser::parse(elementOf(node)));
        EXPECT_EQ(other.field.generators().readNode(read).weights, c.slots) << c.list;
    }
}

// A valve is the element's last key: "finite" only when set, the tags always, in order.
TEST(EngineSnapshot, AGeneratorsValveIsWrittenLastAndReadsBack) {
    AsciiBoard board(".\ngen 0,0 top\n");
    GeneratorNode& node = *board.field.generators().find(0, 0, Side::Top);
    node.weights.fill(GeneratorNode::DefaultWeight);
    struct Case {
        bool finite;
        std::vector<std::string> tags;
        const char* element;
    };
    const Case cases[] = {
        {true,
         {"bomb", "red", "bomb"},
         R"("valve":{"finite":true,"tags":[{"v":"bomb"},{"v":"red"},{"v":"bomb"}]}})"},
        {false, {"ice"}, R"("valve":{"tags":[{"v":"ice"}]}})"},
        {false, {}, R"("valve":{"tags":[]}})"},
    };
    for (const Case& c : cases) {
        GeneratorValve* valve = GeneratorValve::Make(c.finite);
        valve->tags = c.tags;
        node.setValve(valve);
        const std::string element = elementOf(node);
        const size_t at = element.find("\"valve\":");
        ASSERT_NE(at, std::string::npos) << element;
        EXPECT_EQ(element.substr(at), c.element);
        AsciiBoard other(".\n");
        kestrel::ReadObject read;
        read.setSource(kestrel::JsonParser::parse(element));
        const GeneratorNode& back = other.field.generators().readNode(read);
        ASSERT_NE(back.valve, nullptr) << c.element;
        EXPECT_EQ(back.valve->finite, c.finite);
        EXPECT_EQ(back.valve->tags, c.tags);
    }
    node.setValve(nullptr);
    EXPECT_EQ(elementOf(node).find("valve"), std::string::npos);
}

TEST(EngineSnapshot, AValveTagWithoutTextIsRefused) {
    AsciiBoard board(".\n");
    kestrel::ReadObject read;
    read.setSource(kestrel::JsonParser::parse(
        R"({"rng":{},"side":"top","valve":{"tags":[{"v":"bomb"},{"w":"red"}]}})"));
    try {
        board.field.generators().readNode(read);
        FAIL() << "a tag without text was read";
    } catch (const EngineExternalError& e) {
        EXPECT_EQ(e.code(), "invalid_valve_tag");
        EXPECT_EQ(e.why(), "generator valve tag 1 has no text \"v\"");
    }
}

// Valves travel with the generators: a game saved and restored after every turn keeps them.
TEST(EngineSnapshot, ValvesPlayTheSameAndComeBackWhenRestored) {
    auto level = [] {
        std::unique_ptr<Level> made = PlayFiles::ReadLevel(Levels + "play-plain.match3");
        for (size_t i = 0; i < made->field.generators.count(); ++i) {
            Generator& generator = *made->field.generators.at(i);
            generator.valve = i % 2 == 0 ? "bomb red" : "ice";
            generator.valve_finite = i % 2 == 0;
        }
        return made;
    };
    ASSERT_GT(level()->field.generators.count(), 1u);
    const Game straight = Driver(level(), nullptr).play(false);
    const Game restored = Driver(level(), nullptr).play(true);
    EXPECT_EQ(restored.refusal, "");
    EXPECT_GT(restored.restores, 3);
    EXPECT_EQ(firstDifference(restored.lines, straight.lines), "");
    EXPECT_EQ(restored.generators, straight.generators);
    EXPECT_NE(compact(restored.generators)
                  .find(R"("valve":{"finite":true,"tags":[{"v":"bomb"},{"v":"red"}]})"),
              std::string::npos);
    EXPECT_NE(compact(restored.generators).find(R"("valve":{"tags":[{"v":"ice"}]})"),
              std::string::npos);
}

TEST(EngineSnapshot, DecorIsWrittenOnlyWhenSomeDecorWasNumbered) {
    for (const bool withDecor : {false, true}) {
        SCOPED_TRACE(withDecor);
        LevelInstance instance;
        instance.level = PlayFiles::ReadLevel(Levels + "play-plain.match3");
        if (withDecor) {
            ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "marks");
            chunk->copySource("marks = {Decor.Create('trap_pointer', 0, 0)}\n");
            instance.level->script.addChunk(chunk);
        }
        Match3Environment env;
        NullListener quiet;
        std::unique_ptr<Match3Engine> engine = startedEngine(instance, env, quiet);
        ASSERT_EQ(&engine->state(), &EngineState::ReadyForMove);
        const std::string keys = topKeys(*engine);
        EXPECT_EQ(keys.find("\"decor\"") != std::string::npos, withDecor) << keys;
        EXPECT_NE(keys.find("\"zones\" \"tasklist\" \"tasks\" "), std::string::npos) << keys;
        // Without the list the loader numbers no decor, and the engine reads back the same.
        EngineSaver saver;
        kestrel::ByteArray bytes;
        saver.save(*engine, false, bytes);
        EngineLoader loader;
        loader.load(engine, bytes);
        EXPECT_EQ(topKeys(*engine), keys);
        engine->dispose();
    }
}

namespace match3 {
namespace {

// A snapshot restored under another match's rules carries that environment, also into an
// engine that has no level of its own and is given one.
TEST(EngineSnapshot, LoadWithEnvironmentCopiesTheEnvironmentBeforeTheSwap) {
    LevelInstance instance;
    instance.level = PlayFiles::ReadLevel(Levels + "play-entry-from-outside.match3");
    Match3Environment env;
    NullListener quiet;
    std::unique_ptr<Match3Engine> engine = startedEngine(instance, env, quiet);
    EngineSaver saver;
    kestrel::ByteArray bytes;
    saver.save(*engine, false, bytes);
    Match3Environment rules;
    rules.scoreGoal = 777;
    rules.allowFinish = true;
    for (const bool ownLevel : {true, false}) {
        SCOPED_TRACE(ownLevel);
        auto loaded = std::make_unique<Match3Engine>();
        loaded->setConstants(&gameConstants());
        loaded->setListener(&quiet);
        if (ownLevel)
            loaded->beginPlay(*instance.level, 1);
        EngineLoader loader;
        if (ownLevel)
            loader.loadWithEnvironment(loaded, bytes, rules);
        else
            loader.loadWithEnvironment(loaded, bytes, rules, instance.level.get(), 1);
        EXPECT_EQ(loaded->env().scoreGoal, 777);
        EXPECT_TRUE(loaded->env().allowFinish);
        EXPECT_EQ(loaded->level(), instance.level.get());
        EXPECT_EQ(loaded->score(), engine->score());
        loaded->dispose();
    }
    engine->dispose();
}

}  // namespace
}  // namespace match3
