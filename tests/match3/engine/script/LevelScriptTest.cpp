// Level scripts on a played board: the chunks run when the level starts, their triggers at the
// engine's events, and what a script may not do fails cleanly.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/Match3Environment.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/field/decor/DecorSet.h"
#include "match3/engine/field/decor/DigMarker.h"
#include "match3/engine/field/generator/sequence/GeneratorContext.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/hint/HintConfig.h"
#include "match3/engine/hint/HintType.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/prelevel/PrelevelBoosterManager.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptModuleTask.h"
#include "match3/engine/script/TriggerRegistry.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Cell.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/FieldFrame.h"
#include "match3/level/Level.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Wave.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayOptions.h"
#include "support/LogCapture.h"

using namespace match3;
using namespace match3::testing;

namespace {

// Counts the recorded lines that contain the text, so a line holding it twice still adds one.
// Callers pass the name with its opening bracket, as in "onTaskAdded(", which keeps a longer name
// with the same beginning from matching.
size_t count(const std::vector<std::string>& lines, const std::string& call) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
        return line.find(call) != std::string::npos;
    }));
}

// Plays a small level under the given chunks, driven step by step. The constructor prepares the
// level, start() loads it into the engine, runTurn() simulates until the board waits for a move or
// fails, and global() reads back what the scripts left in Lua. Tests call them in that order,
// since triggers run during the turn and not while the level loads.
class ScriptedGame {
public:
    // Each source becomes a local chunk of its own, in the order given. With rocks false the level
    // gets no wave added, which a test needs to show a level that never touches Lua.
    explicit ScriptedGame(std::initializer_list<const char*> chunks, bool rocks = true) {
        instance_.level =
            PlayFiles::ReadLevel(std::string(GEMVALE_TEST_DATA) + "/levels/play-plain.match3");
        instance_.seed = 1;
        // The wave carries the name the scripts spawn and look up, and a single stone cover at
        // cell (2, 2) gives it content.
        if (rocks) {
            Wave* wave = Wave::Create("rocks");
            wave->cells.getCell(2, 2).covers.put(CoverTemplate::Make(CoverRegistry::Stone(0)));
            instance_.level->appendWave(wave);
        }
        // The counter is raised before use, so the first source is "chunk1". The error texts the
        // tests expect, such as "chunk1:3", depend on this naming.
        int32_t n = 0;
        for (const char* source : chunks) {
            ScriptChunk* chunk =
                ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "chunk" + std::to_string(++n));
            chunk->copySource(source);
            instance_.level->script.addChunk(chunk);
        }
        engine.setConstants(&gameConstants());
        engine.setListener(&listener);
    }
    // Members are destroyed in reverse order, so the engine outlives the listener, the level
    // instance and the environment it was given. Disposing here lets it wind down while all of
    // them still exist.
    ~ScriptedGame() { engine.dispose(); }

    // May be called again on the same object: the level instance and its seed of 1 are kept, so a
    // second start plays the same level afresh.
    void start() { engine.initializeFromLevel(instance_, EnginePresetRegistry::Default(), &env_); }
    // Steps the clock by a fixed number of ticks until the simulation reports completion or the
    // state is no longer Yield. States are compared by address because each is one shared object.
    // When the engine is not in Yield on entry, nothing happens.
    void runTurn() {
        while (&engine.state() == &EngineState::Yield) {
            if (engine.simulate(engine.timestamp() + PlayOptions::TicksPerCall) ==
                Match3Engine::SimulationCompleted)
                break;
        }
    }
    // Reading a global pushes it on the Lua stack, so the pop is needed to leave the stack as it
    // was. A value without a text form reads as "nil", which is why the scripts pass booleans
    // through tostring before storing them.
    std::string global(const std::string& name) {
        kestrel::LuaState& lua = engine.script().getMainLua();
        lua.getGlobal(name);
        std::string text = lua.toString(-1).value_or("nil");
        lua.pop(1);
        return text;
    }

    Match3Engine engine;
    RecordingListener listener;

private:
    LevelInstance instance_;
    Match3Environment env_;
};

TEST(LevelScriptTest, ChunksRunAtTheStartAndTheirTriggersAtTheEngineSteps) {
    // Created before the game so that it also catches what is logged while the level starts.
    testing_support::LogCapture log;
    ScriptedGame game({
        "trace = 'chunk'; Wait(1)",
        "OnStart(function() trace = trace .. ' start'; Wait(2); trace = trace .. ' waited' end)\n"
        "Do(function() trace = trace .. ' rest'; SpawnWave('rocks'); trace = trace .. ' spawned' "
        "end)\n"
        "Do(\"Print('once', Random(1), Turn())\")\n"
        "Do(function() local f = Frame(); frame = f:left() .. ',' .. f:top() .. ',' .. "
        "f:right() .. ',' .. f:bottom(); f:move(1, 1) end)",
    });
    game.start();
    // OnStart and Do merely register their functions while the chunk runs. Nothing has been
    // appended yet, and the refused Wait(1) came after the assignment, so the value stands.
    EXPECT_EQ(game.global("trace"), "chunk");
    const auto refusals = log.at("error");
    ASSERT_EQ(refusals.size(), 1u) << "Wait outside a run";
    EXPECT_EQ(refusals[0].sender, "level-script");
    // rfind with position 0 can match only at the very start, which makes it a prefix test. The
    // rest of the message may vary.
    EXPECT_EQ(refusals[0].text.rfind("Operation is not allowed in non-rest trigger: ", 0), 0u);

    game.runTurn();
    // The order shows that the start trigger was suspended by Wait(2) and ran on to " waited"
    // before the first rest trigger began, and that the rest trigger continued after its wave had
    // spawned.
    EXPECT_EQ(game.global("trace"), "chunk start waited rest spawned");
    EXPECT_EQ(&game.engine.state(), &EngineState::ReadyForMove);
    EXPECT_EQ(count(game.listener.lines(), "onUIWait("), 1u) << "only the wait inside a run";
    EXPECT_EQ(count(game.listener.lines(), "onWaveGenerationBegin("), 1u);
    std::vector<std::string> printed;
    // Keeps just the script's own trace output. The printing trigger was given as source text
    // rather than a function, and its single line shows that it ran once, with the string in
    // quotes and the numbers bare.
    for (const auto& line : log.lines) {
        if (line.sender == "engine-script" && line.level == "trace")
            printed.push_back(line.text);
    }
    EXPECT_EQ(printed, (std::vector<std::string>{"\"once\", 0, 0"}));
    // No trigger may be left suspended once the engine is ready for a move.
    EXPECT_FALSE(game.engine.script().isProcessing());
    // The script stored the edges as text before it called f:move(1, 1). Had the move reached the
    // engine's frame, the live edges would now differ from that text by one.
    const FieldFrame& active = game.engine.field().activeFrame;
    EXPECT_EQ(game.global("frame"),
              std::to_string(active.minColumn) + "," + std::to_string(active.minRow) + "," +
                  std::to_string(active.maxColumn) + "," + std::to_string(active.maxRow))
        << "moving the copy leaves the frame";
}

TEST(LevelScriptTest, HintFunctionsSetTheHintConfigurationAndTheRestriction) {
    ScriptedGame game({
        "ConfigureHint('Priority.MakeLine', 7.9); ConfigureHint('AllowTutorials')\n"
        "ConfigureHint('HandDelay', 2.5); ConfigureHint('PreferGoals', 1)\n"
        "ok1, e1 = pcall(ConfigureHint, 'Colour', 1)\n"
        "SetSwapRestriction(Zone.new(0, 0, 2, 2), Restriction.Swap + Restriction.Use)\n"
        "SetPrelevelOnHold(); ok2, e2 = pcall(SetPrelevelOnHold, 0)\n"
        "RequestHint('move', Zone.new(1, 1, 3, 3)); RequestHint('goal')\n"
        "ok3, e3 = pcall(RequestHint, 'nap'); ok4, e4 = pcall(RequestHint, 'move', 'nowhere')\n"
        "RequestHint('goal')\n"
        "ok5, e5 = pcall(Highlight, 'nowhere')\n"
        "Highlight(Zone.new(-1000000000, 0, 1000000000, 0), Zone.new(0, 0, 1, 1))\n"
        "swap = tostring(HasSwap(Zone.new(0, 0, 7, 7)))",
    });
    game.start();
    const HintConfig& hint = game.engine.hint();
    // Integer settings drop the fraction, so 7.9 becomes 7, while the hand delay below keeps its
    // 2.5.
    EXPECT_EQ(hint.priority[HintConfig::PriorityLine], 7);
    // The key was given without names, which sets the list and leaves it empty. That differs from
    // an unset list, so both the presence and the emptiness are checked.
    ASSERT_TRUE(hint.allowedTutorials.has_value());
    EXPECT_TRUE(hint.allowedTutorials->empty()) << "no tutorial allowed";
    EXPECT_EQ(hint.handDelay, 2.5);
    EXPECT_TRUE(hint.preferGoals);
    EXPECT_EQ(game.global("e1"), "invalid HintConfig key");
    const SwapRestriction& restriction = game.engine.field().swapManager().restriction();
    EXPECT_EQ(restriction.mode, SwapRestriction::ModeFrame);
    // The script adds the flags where C++ combines them with a bitwise or. The two agree because
    // each flag has its own bit.
    EXPECT_EQ(restriction.allowFlags, SwapRestriction::AllowSwap | SwapRestriction::AllowUse);
    // The call without an argument puts the boosters on hold. The later call with 0 is refused, as
    // a number is not taken for a boolean, and the hold stays.
    EXPECT_TRUE(game.engine.prelevelBoost().isOnHold());
    EXPECT_EQ(game.global("e2"), "expected boolean");
    EXPECT_EQ(game.global("e3"), "expected move, goal or gravity");
    EXPECT_EQ(game.global("e4"), "expected zone as second arg");
    // The last valid request decides the type. The refused 'move' with an unknown zone came after
    // the valid one and left the stored area untouched, as the next two checks show.
    EXPECT_EQ(hint.hintRequest, &HintType::Goal);
    EXPECT_EQ(hint.hintRequestArea.minRow, 1) << "a goal request keeps the move's area";
    EXPECT_EQ(hint.hintRequestArea.maxColumn, 3);
    EXPECT_EQ(game.global("e5"), "expected tag or zone at 1");
    // The first zone is two billion columns wide and must be clipped to the board, giving 8 cells.
    // The 2 by 2 square adds 4, of which 2 lie in row 0 already, so 8 + 4 - 2 = 10.
    EXPECT_EQ(hint.highlight.coords.size(), 10u)
        << "row 0 across the board's 8 columns and the square's two cells of row 1, each once";
    EXPECT_EQ(game.global("swap"), "true");
}

TEST(LevelScriptTest, DefineRegistersANamedGeneratorAndKeepsItOverAMalformedOne) {
    testing_support::LogCapture log;
    ScriptedGame game({"Generator.Define('pair', '1, 2'); Generator.Define('pair', '12')"});
    game.start();
    // The second definition under the same name fails to parse, and a failed definition must not
    // remove the generator already registered.
    EXPECT_NE(game.engine.field().generator_context().resolve("pair"), nullptr);
    const auto errors = log.at("error");
    // A parse failure is logged and does not stop the chunk or the level. The single entry also
    // shows that the first definition was accepted without complaint.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].sender, "generator");
    EXPECT_EQ(errors[0].text, "Failed to parse generator: parse failed at 2: invalid tag '12'\n12");
}

TEST(LevelScriptTest, DefineRefusesAGeneratorThatClosesAReferenceCycle) {
    testing_support::LogCapture log;
    ScriptedGame game({"Generator.Define('a', '1, &b'); Generator.Define('b', '2 + &a')"});
    game.start();
    // A generator may refer to a name that is not defined yet, so 'a' is accepted while 'b' is
    // unknown. The cycle can be detected only when 'b' arrives, and 'b' is the one refused.
    EXPECT_NE(game.engine.field().generator_context().resolve("a"), nullptr);
    EXPECT_EQ(game.engine.field().generator_context().resolve("b"), nullptr);
    const auto errors = log.at("error");
    // The reported position counts from 0: in "2 + &a" the reference sign is at 4. The message
    // spells out the whole path, b to a and back to b.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].sender, "generator");
    EXPECT_EQ(errors[0].text,
              "Failed to parse generator: parse failed at 4: reference cycle b -> a -> b\n2 + &a");
}

TEST(LevelScriptTest, WaveObjectsSpawnAndGetTrueBackWhenTheTriggerResumes) {
    // Covers spawning by name and through a wave object. The argument 5 > 4 is simply true, a
    // value that is neither a name nor a wave. The extra brackets around Wave.Find('nowhere') cut
    // its results to exactly one value, so tostring receives a nil even if the function returns
    // nothing.
    ScriptedGame game({
        "Do(function()\n"
        "  got = tostring(Wave.spawn('rocks'))\n"
        "  local w = Wave.Find('rocks')\n"
        "  info = w:getName() .. ' ' .. tostring(w:isRepeating()) .. ' ' .. #Wave.GetList() ..\n"
        "      ' ' .. tostring((Wave.Find('nowhere')))\n"
        "  again = tostring(w:spawn())\n"
        "  ok, e1 = pcall(w.spawn, 'nowhere'); ok, e2 = pcall(w.spawn, 5 > 4)\n"
        "  ok, e3 = pcall(w.getName)\n"
        "end)",
    });
    testing_support::LogCapture log;
    game.start();
    game.runTurn();
    // Errors caught by pcall inside a script stay with the script and are not logged.
    EXPECT_TRUE(log.at("error").empty());
    EXPECT_EQ(game.global("got"), "true");
    EXPECT_EQ(game.global("again"), "true");
    EXPECT_EQ(game.global("info"), "rocks true 1 nil");
    EXPECT_EQ(game.global("e1"), "can't find wave 'nowhere'");
    EXPECT_EQ(game.global("e2"), "expected a wave object");
    EXPECT_EQ(game.global("e3"), "expected self to be Wave (method call with '.' instead of ':'?)");
    // One for each successful spawn; the calls that failed begin no wave.
    EXPECT_EQ(count(game.listener.lines(), "onWaveGenerationBegin("), 2u);
}

// The first name in the list exists and the second does not. The call must fail as a whole,
// without leaving a trigger for the wave that was found.
TEST(LevelScriptTest, DoWaveNamingAMissingWaveLeavesNoTrigger) {
    testing_support::LogCapture log;
    ScriptedGame game({"DoWave({'rocks', 'nowhere'})"});
    game.start();
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text.rfind("Error while doing chunk1:\nwave 'nowhere' not found", 0), 0u)
        << errors[0].text;
    EXPECT_FALSE(game.engine.script().registry(TriggerEvent::Rest).hasAny());
}

TEST(LevelScriptTest, TheSandboxRefusesFilesProcessesAndPrecompiledCode) {
    // Each row pairs a source with a part of the error it must log. The last source starts with
    // the escape byte and "Lua", the signature of precompiled chunks, so it is refused as the
    // chunk itself, while the row above it passes such code to Do.
    const struct {
        const char* source;
        const char* error;
    } cases[] = {
        {"dofile('/etc/passwd')", "attempt to call a nil value (global 'dofile')"},
        {"loadfile('/etc/passwd')", "attempt to call a nil value (global 'loadfile')"},
        {"io.open('/etc/passwd')", "attempt to index a nil value (global 'io')"},
        {"os.execute('true')", "attempt to index a nil value (global 'os')"},
        {"assert(load(string.dump(function() end)))()",
         "attempt to load a binary chunk (mode is 't')"},
        {"Do(string.dump(function() end))", "level scripts load text only, not precompiled chunks"},
        {"\x1bLua", "level scripts load text only, not precompiled chunks"},
    };
    // A new game and a new log for each row, so the count of one error below belongs to that
    // source alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        testing_support::LogCapture log;
        ScriptedGame game({c.source});
        game.start();
        const auto errors = log.at("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].sender, "engine-script");
        // Searches within the text instead of comparing its start, because the message names the
        // failing chunk first.
        EXPECT_NE(errors[0].text.find(c.error), std::string::npos) << errors[0].text;
        // An ordinary script error ends the chunk but not the level, unlike an exceeded limit,
        // which stops the engine.
        game.runTurn();
        EXPECT_EQ(&game.engine.state(), &EngineState::ReadyForMove) << "the level goes on";
    }
}

TEST(LevelScriptTest, AnEndlessLoopOrAMemoryBombStopsTheEngine) {
    const struct {
        const char* source;
        // Tells whether the limit is reached in a trigger, so that a turn has to be played, or
        // already in the chunk during start().
        bool inTrigger;
        const char* start;
    } cases[] = {
        {"while true do end", false, "Level script exceeded its instruction budget at chunk1:1"},
        {"Do(function()\n  local n = 0\n  while true do n = n + 1 end\nend)", true,
         "Level script exceeded its instruction budget at chunk1:3"},
        {"local t = {}; for i = 1, 1e9 do t[i] = string.rep('x', 4096) .. i end", false,
         "Level script exceeded its memory cap of 33554432 bytes"},
        // The string functions' searches are charged to the budget.
        {"string.find(string.rep('a', 24), string.rep('a*', 12) .. 'b')", false,
         "Level script exceeded its instruction budget in a string pattern"},
        {"string.find(string.rep('a', 5000), string.rep('a-', 12) .. 'b')", false,
         "Level script exceeded its instruction budget in a string pattern"},
        {"for x in string.rep('a', 200000):gmatch('.-b') do end", false,
         "Level script exceeded its instruction budget in a string pattern"},
        {"string.gsub(string.rep('a', 3000), 'a-a-b', '')", false,
         "Level script exceeded its instruction budget in a string pattern"},
        // The resumes of one engine step share its budget, each at a cost.
        {"Do(function() while true do Wait(0) end end)", true,
         "Level script exceeded its instruction budget at a resume (trigger function"},
        {"Do(function() local n = 0 while true do n = n + 1 if n % 1e5 == 0 then Wait(0) end end "
         "end)",
         true, "Level script exceeded its instruction budget at chunk1:1"},
        // Finalisers run under the budget.
        {"setmetatable({}, {__gc = function() while true do end end})\ncollectgarbage()", false,
         "Level script exceeded its instruction budget at chunk1:1"},
        {"local mt = {__gc = function() end}\nsetmetatable({}, mt)\n"
         "mt.__gc = function() while true do end end\ncollectgarbage()",
         false, "Level script exceeded its instruction budget at chunk1:3"},
        // What the host keeps for the script counts against its cap.
        {"for k = 1, 20 do Do(function() for i = 1, 1e6 do UIAction.Add('a', 'playerSleeping', 1) "
         "end end) end",
         true, "Level script exceeded its memory cap of 33554432 bytes"},
        {"Generator.Define('g', string.rep('1,', 4e6))", false,
         "Level script exceeded its memory cap of 33554432 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        ScriptedGame game({c.source});
        try {
            game.start();
            if (c.inTrigger)
                game.runTurn();
            // Reached only when neither the start nor the turn threw, which means the limit did
            // not take effect.
            ADD_FAILURE() << "no error";
        } catch (const EngineExternalError& e) {
            // The code tells a limit apart from other engine errors; the text below says which
            // limit and where.
            EXPECT_EQ(e.code(), "script_limit");
            EXPECT_EQ(std::string(e.what()).rfind(c.start, 0), 0u) << e.what();
        }
        if (c.inTrigger) {
            EXPECT_EQ(&game.engine.state(), &EngineState::Error);
            // Skips the 13 characters of "Level script ", so the search begins at "exceeded". The
            // stored failure has to contain that part but may word its beginning differently.
            EXPECT_NE(game.engine.failure().find(c.start + 13), std::string::npos);
        }
    }
}

TEST(LevelScriptTest, FinalisersRunAsLuaRunsThemAndStopAtTheBudgetWhenTheContextCloses) {
    {
        // The finaliser still receives its object, so o.n gives 5, and the script still sees its
        // own metatable with a function in __gc. The 'and' yields the type name only if rawequal
        // held, so "function" proves both at once.
        ScriptedGame game(
            {"local mt = {__gc = function(o) collected = o.n end}\n"
             "local t = setmetatable({n = 5}, mt)\n"
             "same = rawequal(getmetatable(t), mt) and type(mt.__gc)\n"
             "t = nil\ncollectgarbage()\n"
             "ok, e = pcall(setmetatable, setmetatable({}, {__metatable = 1}), {})"});
        game.start();
        EXPECT_EQ(game.global("collected"), "5");
        EXPECT_EQ(game.global("same"), "function");
        EXPECT_EQ(game.global("e"), "cannot change a protected metatable");
    }
    // Declared outside the inner block so that it outlives the game: the finaliser under test runs
    // while the Lua context closes, when the game is torn down.
    testing_support::LogCapture log;
    {
        ScriptedGame game({"setmetatable({}, {__gc = function() while true do end end})"});
        game.start();
        game.runTurn();
        EXPECT_EQ(&game.engine.state(), &EngineState::ReadyForMove);
        // The endless finaliser has not run during play, which places the later error in the
        // teardown.
        EXPECT_TRUE(log.at("error").empty());
    }
    // At teardown the exceeded budget is logged instead of thrown, so destroying the game still
    // completes.
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].sender, "engine-script");
    EXPECT_NE(errors[0].text.find("Level script exceeded its instruction budget at chunk1:1 while "
                                  "its context closed"),
              std::string::npos)
        << errors[0].text;
}

TEST(LevelScriptTest, TheLuaContextIsBuiltOnlyWhenAChunkOrATriggerActionRuns) {
    // A level without chunks and waves never needs Lua; one with waves builds the context when
    // its standard trigger first runs; a chunk builds it at the start. Each game starts
    // without the previous game's context.
    ScriptedGame plain({}, false);
    // The second round checks that a restart does not build a context either.
    for (int game = 0; game < 2; ++game) {
        plain.start();
        plain.runTurn();
        EXPECT_EQ(&plain.engine.state(), &EngineState::ReadyForMove);
        EXPECT_FALSE(plain.engine.script().hasContext());
    }

    ScriptedGame waves({});
    waves.start();
    EXPECT_FALSE(waves.engine.script().hasContext());
    waves.runTurn();
    EXPECT_TRUE(waves.engine.script().hasContext());
    // Starting again drops the context of the finished game, and none is built until a trigger
    // runs.
    waves.start();
    EXPECT_FALSE(waves.engine.script().hasContext());

    ScriptedGame chunk({"trace = 'chunk'"}, false);
    chunk.start();
    EXPECT_TRUE(chunk.engine.script().hasContext());
    EXPECT_EQ(chunk.global("trace"), "chunk");
}

}  // namespace

namespace {

// A play of the plain level under the chunk, to its end; the player's engine keeps the
// script's globals afterwards.
struct ScriptedPlay {
    // Reads the level, adds the source as its one extra chunk and plays it to the end within the
    // constructor. The chunk has to be added before the level is moved into the player, since the
    // local pointer is empty afterwards.
    explicit ScriptedPlay(const char* source) : player(gameConstants()) {
        std::unique_ptr<Level> level =
            PlayFiles::ReadLevel(std::string(GEMVALE_TEST_DATA) + "/levels/play-plain.match3");
        ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "tasks");
        chunk->copySource(source);
        level->script.addChunk(chunk);
        player.setLevel(std::move(level));
        PlayOptions options;
        result = player.play(options, &listener);
    }
    // Works like the reader of the stepwise game, but on the engine inside the player, so it sees
    // the values at the end of the play.
    std::string global(const std::string& name) {
        kestrel::LuaState& lua = player.engine().script().getMainLua();
        lua.getGlobal(name);
        std::string text = lua.toString(-1).value_or("nil");
        lua.pop(1);
        return text;
    }

    HeadlessPlayer player;
    RecordingListener listener;
    PlayResult result;
};

}  // namespace

TEST(LevelScriptTest, ScriptTasksCountAndTheirTriggersHearOnlyTheirTask) {
    testing_support::LogCapture log;
    // The variable 'same' starts as 'true' and each score event combines it with a new check, so
    // one event for a wrong task would turn it to 'false' for good. The Untrack of 'green', which
    // was never tracked, must pass without an error.
    ScriptedPlay play(
        "extra = Task.Create('blue', 3.9)\n"
        "kind = extra:getID()\n"
        "mine, any, done, same = 0, 0, 0, 'true'\n"
        "OnTaskScore(extra, function(t) mine = mine + 1\n"
        "  same = tostring(same == 'true' and t:getID() == 'blue') end)\n"
        "OnTaskFinished(extra, function(t) done = done + 1; target = tostring(t == extra) end)\n"
        "OnTaskScore(function(t) any = any + 1 end)\n"
        "Task.Track('red'); Task.Untrack('red'); Task.Untrack('green')\n"
        "ok, bad = pcall(Task.Create, 'nothing', 1)\n"
        "ok, self = pcall(extra.getID)\n");
    // The streamed message is evaluated only when the check fails, so the access to the first
    // entry never touches an empty list.
    EXPECT_TRUE(log.at("error").empty()) << log.at("error")[0].text;
    EXPECT_EQ(play.global("kind"), "blue");
    EXPECT_EQ(play.global("bad"), "invalid task id 'nothing'");
    EXPECT_EQ(play.global("self"),
              "expected self to be Task (method call with '.' instead of ':'?)");
    EXPECT_EQ(count(play.listener.lines(), "onTaskAdded("), 2u) << "the level's and the script's";
    EXPECT_EQ(play.global("done"), "1");
    EXPECT_EQ(play.global("same"), "true");
    // Equality in the script compares the Lua values, not the tasks behind them. A script has to
    // compare IDs to recognise its task.
    EXPECT_EQ(play.global("target"), "false") << "the finished task reaches Lua as a new value";
    const int mine = std::stoi(play.global("mine"));
    EXPECT_GE(mine, 1);
    EXPECT_LE(mine, 3) << "a target of 3.9 counts 3 units at most";
    // The handler registered without a task hears the script's task as well as the level's own, so
    // it can never count fewer events.
    EXPECT_GE(std::stoi(play.global("any")), mine);
}

TEST(LevelScriptTest, AScriptHeldTaskIsNotReusedAfterTheListReleasedIt) {
    ScriptedPlay play(
        "held = Task.Create('blue', 1)\n"
        "OnTaskFinished(held, function(t) finishedTarget = t:getID() end)\n");
    EXPECT_EQ(play.global("finishedTarget"), "blue");
    kestrel::LuaState& lua = play.player.engine().script().getMainLua();
    // The finished handler received a separate Lua value for the same task, with a reference of
    // its own. It has to be collected first, or the count below could exceed 1.
    lua.gc();
    lua.getGlobal("held");
    GoalTask* held = TaskOfValue(lua, -1);
    // The pointer stays valid after the pop because the global 'held' still refers to the task.
    lua.pop(1);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->refs(), 1) << "the list released it; the script's value holds it";
    // Asks for a task of the same type, the case in which a wrongly returned task would be handed
    // out again.
    GoalTask* fresh = GoalTask::Make(held->getTaskType(), 1, 0, true);
    EXPECT_NE(fresh, held) << "the pool does not hand out a task a script holds";
    // Taking and dropping a reference releases the new task through its own count; nothing else in
    // the test frees it.
    fresh->addRef();
    fresh->removeRef();
}

TEST(LevelScriptTest, ScriptDecorAndTheDigMarkerReachTheListener) {
    testing_support::LogCapture log;
    ScriptedGame game({
        "d = Decor.Create('trap_pointer', 3, 4.7)\n"
        "d:destroy(); d:destroy()\n"
        "kept = Decor.Create('trap_pointer', -2, 1)\n"
        "ok, e1 = pcall(Decor.Create, 'flag', 1, 1)\n"
        "ok, e2 = pcall(Decor.Create, 'trap_pointer', 40000, 0)\n"
        "ok, e3 = pcall(Decor.destroy, 5)\n"
        "ok, e4 = pcall(Decor.InstallDigMarker, Frame(), 'righttop')\n"
        "ok, e5 = pcall(Decor.InstallDigMarker, 'nowhere', 'top')\n"
        "Decor.InstallDigMarker(Frame(), 'top')\n"
        "Decor.AdvanceDigMarker(Frame())\n"
        "Decor.UninstallDigMarker()\n",
    });
    game.start();
    // The refused calls were all made through pcall, so the chunk ran to its last line and logged
    // nothing.
    EXPECT_TRUE(log.at("error").empty());
    EXPECT_EQ(game.global("e1"), "invalid decor type 'flag'");
    EXPECT_EQ(game.global("e2"), "decor position (40000, 0) lies outside the field range");
    EXPECT_EQ(game.global("e3"), "expected Decor instance");
    EXPECT_EQ(game.global("e4"), "invalid dig marker side");
    EXPECT_EQ(game.global("e5"), "expected zone");
    // One each for 'd' and 'kept'. The unknown type and the position out of range are refused
    // before anything is added.
    EXPECT_EQ(count(game.listener.lines(), "onDecorAdded("), 2u);
    EXPECT_EQ(count(game.listener.lines(), "onDecorRemoved("), 1u) << "a second destroy is no-op";
    // Installing and uninstalling each report an update, while the advance has its own call. The
    // two refused installs report nothing.
    EXPECT_EQ(count(game.listener.lines(), "onDigMarkerUpdated("), 2u);
    EXPECT_EQ(count(game.listener.lines(), "onDigMarkerAdvanced("), 1u);
    const Field& field = game.engine.field();
    // The destroyed decor is gone and 'kept' remains. Its row of -2 lies off the board and is
    // accepted, unlike 40000. The size must be asserted first because the next lines index the
    // list.
    ASSERT_EQ(field.decor().list().size(), 1u);
    EXPECT_EQ(field.decor().list()[0]->row, -2);
    EXPECT_EQ(field.decor().list()[0]->column, 1);
    EXPECT_EQ(field.decor().list()[0]->refs(), 2) << "the set's and the script's";
    EXPECT_FALSE(field.dig_marker().active);
}
