// The match values of "core.game.model" as the scripts use them: match levels (by id, from a
// replay, loaded through the level provider at once or later), controllers, play
// configurations, environments, replays and engine presets, with the errors of each function.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ModelModulePreload.h"
#include "ScriptedLevelProvider.h"
#include "async/Async.h"
#include "lua/LuaContext.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Environment.h"
#include "match3/game/lua/LuaMatchValues.h"
#include "match3/game/opponent/Match3Controllers.h"
#include "match3/game/screen/GameScreenParts.h"
#include "match3/game/screen/ReplayTestRunner.h"
#include "match3/level/LevelInstance.h"
#include "match3/level/Match3Level.h"
#include "match3/lua/LuaLevelModule.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/replay/GameReplay.h"
#include "promise/Promise.h"
#include "support/LogCapture.h"
#include "support/MemoryFileSystem.h"

#if defined(GEMVALE_DEVELOPER)
#include "config/DeveloperData.h"
#endif

namespace match3::testsupport {
namespace {

using Lines = std::vector<std::string>;

// A source level whose move limit tells it apart.
std::string LevelJson(int limit) {
    // The number is spliced between two raw strings, so LevelJson(25) yields "limit":25 in the
    // info part and an empty list of cells. The tests read that number back through info.limit or
    // getLimit() to know which level they got.
    return R"({"format":"G3VX","version":65536,"info":{"mode":"tiles","limit":)" +
           std::to_string(limit) + R"(},"field":{"cells":[]}})";
}

// Loads the game model's module into a context of its own and leaves it in the global `model`,
// with `levels` for the level module. Scripts pass values between steps through Lua globals, and
// each result can be read back either as text or as the native object behind it. Level data comes
// from `levels` and log lines are gathered in `log`, so a test sets up the first and checks the
// second.
class MatchValuesTest : public ::testing::Test {
protected:
    // The level module goes in before the model module, because the tests hand its LevelInstance
    // to the model and call getInfo() on the levels the model returns. Loading and requiring each
    // leave the module's table on the stack, where setGlobal takes it.
    explicit MatchValuesTest(bool withServices = true) {
        lua->openLibs();
        kestrel::LuaLevelModule().load(*lua);
        lua->setGlobal("levels");
        // With `withServices` false this stays as default-made, which is how the derived fixture
        // reaches the errors about a context lacking a provider or a file system. The lambdas
        // capture the fixture itself, so they may be called only while it lives.
        LuaGameModelModule::MatchServices services;
        if (withServices)
            services = {[this] { return &levels.provider(); }, [this] { return &files; }};
        modeltest::PreloadModelModule(*lua, std::make_shared<LuaGameModelModule>(services));
        lua->require(LuaGameModelModule::Name, 1);
        lua->setGlobal("model");
    }
    // Runs what is still queued in the shared Async instance while the context and the levels
    // exist, since a destructor's body comes before the members go. The promise state is reset
    // after that, so that nothing left by one test carries over to the next.
    ~MatchValuesTest() override {
        kestrel::Async::Instance().process();
        kestrel::Promise::ResetForTesting();
    }

    // The chunk takes no arguments and gives no results, so whatever a later step needs must be
    // put in a global. An error in the script leaves here as a C++ exception, which errorOf relies
    // on.
    void run(const std::string& source) {
        lua->loadNamedString("=test", source);
        lua->call(0, 0);
    }
    // The script's result through tostring.
    std::string text(const std::string& source) {
        // `source` has to be an expression, as it is placed inside tostring(...). An absent level
        // thus compares as "nil" and a flag as "true". The string is copied out before the old
        // stack height is restored, because the popped Lua string may be collected.
        const int top = lua->getTop();
        lua->loadNamedString("=test", "return tostring(" + source + ")");
        lua->call(0, 1);
        const std::string out = *lua->toString(-1);
        lua->setTop(top);
        return out;
    }
    // Gives the message of the exception a script raises, or "no error" when it runs through. The
    // stack height is put back on both paths, so a failed call leaves nothing behind for the next
    // one.
    std::string errorOf(const std::string& source) {
        const int top = lua->getTop();
        try {
            run(source);
        } catch (const std::exception& e) {
            lua->setTop(top);
            return e.what();
        }
        lua->setTop(top);
        return "no error";
    }
    // The native value of the script's userdata result.
    template <class T>
    decltype(T::value) value(const std::string& source) {
        // The result is the shared pointer held in the script object's `value`, or null when the
        // expression gives no userdata of type T. It points to the same native object the script
        // uses: after lvl:setSeed(7.9), a pointer fetched earlier shows seed 7.
        const int top = lua->getTop();
        lua->loadNamedString("=test", "return " + source);
        lua->call(0, 1);
        auto object = lua->toUserdataObjectAs<T>(-1, T::ClassName);
        lua->setTop(top);
        return object ? object->value : nullptr;
    }
    void setGlobal(const char* name, const std::shared_ptr<kestrel::Object>& object) {
        lua->pushObject(object);
        lua->setGlobal(name);
    }
    // The script object shares the replay with the caller, so a test that keeps its own pointer
    // can check afterwards whether a script changed it.
    void setReplay(const char* name, std::shared_ptr<GameReplay> replay) {
        setGlobal(name, std::make_shared<GameReplayObject>(std::move(replay)));
    }
    // Puts the sender before the text, as in "level-resolver: No level data for missing#", so that
    // one comparison covers who logged the error, what it says, and how many there were.
    Lines errors() const {
        Lines out;
        for (const auto& line : log.at("error"))
            out.push_back(line.sender + ": " + line.text);
        return out;
    }

    // Declared first, so the fixture's hold on the context is the last of these members to go,
    // after the provider, the files and the log.
    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    ScriptedLevels levels;
    kestrel::testsupport::MemoryFileSystem files;
    testing_support::LogCapture log;
};

// The same fixture with neither a level provider nor a file system behind the module.
class MatchValuesWithoutServicesTest : public MatchValuesTest {
protected:
    MatchValuesWithoutServicesTest() : MatchValuesTest(false) {}
};

TEST_F(MatchValuesTest, ArgumentsAndSelvesOfTheWrongKindAreRefused) {
    setReplay("replay", std::make_shared<GameReplay>());
    auto instance = std::make_shared<LevelInstance>();
    kestrel::LuaLevelModule::PushInstance(*lua, instance);
    lua->setGlobal("instance");
    // These globals, with `replay` above, serve below both as proper arguments and as userdata of
    // the wrong kind.
    run("lvl = model.Match3LevelByID('a') env = model.CreateEditorEnv()");
    // One message covers a self that is missing, nil, a number or another kind of userdata;
    // lvl.loadSync(), lvl.setSeed(nil, 3), lvl.getSeed(5) and lvl.getLevel(replay) stand for these
    // four.
    const std::string levelSelf =
        "expected self to be Match3Level (method call with '.' instead of ':'?)";
    const std::string replaySelf =
        "expected self to be GameReplay (method call with '.' instead of ':'?)";
    // Each entry pairs a call with a fragment of its error. A fragment is enough because the full
    // message may carry more around it, such as the position in the script.
    const struct {
        const char* call;
        std::string error;
    } cases[] = {
        {"model.Match3LevelFromInstance()", "expected LevelInstance"},
        {"model.Match3LevelFromInstance(5)",
         "expected value of type match3::LevelInstance but got number"},
        {"model.Match3LevelFromInstance(lvl)",
         "expected value of type match3::LevelInstance but got match3::Match3Level"},
        {"model.Match3LevelFromReplay()", "expected GameReplay"},
        {"model.Match3LevelFromReplay({})",
         "expected value of type match3::GameReplay but got table"},
        {"model.CreateMatch3ReplayBot(nil, 1, 'play_replay')", "expected GameReplay"},
        {"model.CreateMatch3ReplayBot(lvl, 1, 'play_replay')",
         "expected value of type match3::GameReplay but got match3::Match3Level"},
        {"model.CreateMatch3ReplayBot(replay, 1, 'replay')", "invalid replay bot mode"},
        {"model.CreateMatch3ReplayBot(replay, 1)", "invalid replay bot mode"},
        {"model.CreateMatch3DTreeController('t', 'medium', false, 1)", "invalid bot difficulty"},
        {"model.CreateMatch3DTreeController('t', nil, false, 1)", "invalid bot difficulty"},
        {"model.CreateMyConfig()", "core.game.model.CreateMyConfig: the options table is required"},
        {"model.CreateMyConfig(nil)",
         "core.game.model.CreateMyConfig: the options table is required"},
        {"model.CreateMyConfig('allow_non_blocking_moves')",
         "core.game.model.CreateMyConfig: the options must be a table, not string"},
        {"model.CreateSingleLevelEnv(0, false, false, {'prelevel.add_bomb', 'bomb'})",
         "invalid booster"},
        {"model.CreateMapPvPEnv({7})", "invalid booster"},
        {"model.CreateEditorEnv({{}})", "invalid booster"},
        {"model.CreateEditorEnv('prelevel.add_bomb')",
         "core.game.model.CreateEditorEnv: the booster list must be a table or nil, not string"},
        {"env:add_prelevel_booster('prelevel.add_rocket')", "invalid booster"},
        {"env.add_prelevel_booster(nil, 'prelevel.add_bomb')",
         "expected self to be Match3Environment (method call with '.' instead of ':'?)"},
        {"lvl.loadSync()", levelSelf},
        {"lvl.setSeed(nil, 3)", levelSelf},
        {"lvl.getSeed(5)", levelSelf},
        {"lvl.getLevel(replay)", levelSelf},
        {"replay.getEnv()", replaySelf},
        {"replay.getSeed(lvl)", replaySelf},
        {"replay.resolvePreset({})", replaySelf},
        // This context has no game model.
        {"model.MatchMaking({}, {}, 0, '', {avatar = 1}, false)",
         "core.game.model.MatchMaking: there is no game model"},
        {"model.RetrieveRatingFromMatchMaking(lvl, nil, 0)",
         "core.game.model.RetrieveRatingFromMatchMaking: there is no game model"},
    };
    // A call that wrongly succeeds fails the check too: errorOf then gives "no error", which
    // contains none of the fragments.
    for (const auto& c : cases) {
        const std::string error = errorOf(c.call);
        EXPECT_NE(error.find(c.error), std::string::npos) << c.call << ": " << error;
    }
}

TEST_F(MatchValuesTest, ALevelByIdNamesTheIdAloneAndKeepsTheSeedItIsGiven) {
    run("lvl = model.Match3LevelByID('level_12')");
    std::shared_ptr<Match3Level> match = value<Match3LevelObject>("lvl");
    // Without this ASSERT_ a null record or reference would be dereferenced in the lines below.
    ASSERT_TRUE(match && match->reference);
    EXPECT_EQ(match->reference->id(), "level_12");
    // An id alone leaves the hash unset, and no level is present until loadSync() brings one. That
    // is why getLevel() gives nil here.
    EXPECT_FALSE(match->reference->hash());
    EXPECT_FALSE(match->level);
    EXPECT_EQ(text("lvl:getSeed()"), "0");
    EXPECT_EQ(text("lvl:getLevel()"), "nil");
    // Seeds are truncated toward zero; a missing one reads as 0.
    const struct {
        const char* seed;
        int32_t stored;
    } seeds[] = {{"7.9", 7}, {"-7.9", -7}, {"2147483647", 2147483647}, {"nil", 0}};
    // All the seeds go into the same record in turn. The -7.9 case tells truncation from rounding
    // down, which would store -8. The nil case comes after 2147483647, so reading 0 shows that nil
    // overwrites the earlier seed instead of leaving it.
    for (const auto& s : seeds) {
        run(std::string("lvl:setSeed(") + s.seed + ")");
        EXPECT_EQ(match->seed, s.stored) << s.seed;
        EXPECT_EQ(text("lvl:getSeed()"), std::to_string(s.stored)) << s.seed;
    }
}

// The record holds the instance's own level (the same object, alive while the instance is) and
// its seed, without a reference.
TEST_F(MatchValuesTest, ALevelFromAnInstanceSharesTheInstancesLevel) {
    auto instance = std::make_shared<LevelInstance>();
    instance->level = std::make_unique<Level>();
    instance->seed = 41;
    kestrel::LuaLevelModule::PushInstance(*lua, instance);
    lua->setGlobal("instance");
    run("lvl = model.Match3LevelFromInstance(instance)");
    std::shared_ptr<Match3Level> match = value<Match3LevelObject>("lvl");
    ASSERT_TRUE(match);
    // The addresses are compared, not the contents, since an equal copy would not do: the record
    // has to share the instance's level.
    EXPECT_EQ(match->level.get(), instance->level.get());
    EXPECT_FALSE(match->reference);
    EXPECT_EQ(text("lvl:getSeed()"), "41");
    // The address is noted first, then the test's own reference and the script's global are both
    // dropped and a full collection is run. From here on it is the record that has to keep the
    // level's owner alive.
    const Level* level = instance->level.get();
    instance.reset();
    run("instance = nil collectgarbage()");
    EXPECT_EQ(match->level.get(), level);
}

TEST_F(MatchValuesTest, ALevelFromAReplayReadsItsLevelDataOrKeepsItsReference) {
    // This replay carries both a reference and level data, to show which of them wins: the data is
    // parsed into a level and the record gets no reference.
    auto withData = std::make_shared<GameReplay>();
    withData->seed = 41;
    withData->levelReference = std::make_shared<const LevelReference>("level_3", "h3");
    withData->levelData = kestrel::ByteArray::fromString(LevelJson(25));
    setReplay("withData", withData);
    auto byReference = std::make_shared<GameReplay>();
    byReference->seed = -5;
    byReference->levelReference = std::make_shared<const LevelReference>("level_4", "h4");
    setReplay("byReference", byReference);
    // Its bytes are not level JSON, and it has no reference to fall back on.
    auto unreadable = std::make_shared<GameReplay>();
    unreadable->levelData = kestrel::ByteArray::fromString("G3VX level");
    setReplay("unreadable", unreadable);

    run("a = model.Match3LevelFromReplay(withData) b = model.Match3LevelFromReplay(byReference)");
    // The seed comes from the replay in both cases, 41 here and -5 below. The limit of 25 shows
    // that the level was read from the replay's own bytes.
    std::shared_ptr<Match3Level> a = value<Match3LevelObject>("a");
    ASSERT_TRUE(a && a->level);
    EXPECT_FALSE(a->reference);
    EXPECT_EQ(a->seed, 41);
    EXPECT_EQ(a->level->info.limit, 25);
    EXPECT_EQ(text("a:getLevel():getInfo():getLimit()"), "25");
    // Loaded already: the provider is not asked.
    EXPECT_EQ(text("a:loadSync()"), "true");
    EXPECT_TRUE(levels.requests().empty());

    std::shared_ptr<Match3Level> b = value<Match3LevelObject>("b");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->level);
    // The pointers are compared, so the record shares the replay's reference, hash included,
    // instead of building one from the id.
    EXPECT_EQ(b->reference, byReference->levelReference);
    EXPECT_EQ(b->seed, -5);

    // Unreadable data raises an error in the call itself. This differs from loadSync(), which
    // reports a level it cannot read by returning false and logging.
    EXPECT_NE(errorOf("model.Match3LevelFromReplay(unreadable)").find("unknown_format"),
              std::string::npos);
}

// The provider answering within the call: the result comes back at once, from the main thread
// as well as from a coroutine.
TEST_F(MatchValuesTest, LoadingALevelAnsweredAtOnce) {
    levels.add("good", LevelJson(30), "hash_good");
    levels.add("broken", "not a level", "hash_broken");
    // `limit` is empty where no level may be present afterwards. `referenceAfter` is the id and
    // hash joined by "#": a successful load turns "good#" into "good#hash_good", while a failed
    // one leaves the reference without a hash.
    const struct {
        const char* id;
        const char* result;
        std::optional<int> limit;
        const char* referenceAfter;
        Lines errors;
    } cases[] = {
        {"good", "true", 30, "good#hash_good", {}},
        {"missing",
         "false",
         std::nullopt,
         "missing#",
         {"level-resolver: No level data for missing#"}},
        // A level that cannot be read is no level to play: the record stays without one.
        {"broken",
         "false",
         std::nullopt,
         "broken#",
         {"level-resolver: Can't parse level data for broken# extra: e=unknown file format"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The log gathers lines over the whole test, so it is emptied to leave each case with only
        // its own errors.
        log.lines.clear();
        run(std::string("lvl = model.Match3LevelByID('") + c.id + "')");
        EXPECT_EQ(text("lvl:loadSync()"), c.result);
        std::shared_ptr<Match3Level> match = value<Match3LevelObject>("lvl");
        EXPECT_EQ(match->level ? std::optional<int>(match->level->info.limit) : std::nullopt,
                  c.limit);
        // A missing id or hash reads as empty text here, so a reference without a hash gives
        // "missing#".
        EXPECT_EQ(match->reference->id().value_or("") + "#" + match->reference->hash().value_or(""),
                  c.referenceAfter);
        EXPECT_EQ(errors(), c.errors);
        // The record knew only the id when it asked, so the request ends in "#" with no hash after
        // it, even for the level whose hash is known afterwards.
        EXPECT_EQ(levels.requests().back(), std::string(c.id) + "#");
    }
    // The same load inside a coroutine. One run of the queue has to be enough for `result` to be
    // set, as the provider answers within the call.
    run("lvl = model.Match3LevelByID('good') "
        "async(function() result = lvl:loadSync() end)");
    kestrel::Async::Instance().process();
    EXPECT_EQ(text("result"), "true");
}

TEST_F(MatchValuesTest, LoadingALevelAnsweredLaterResumesTheCoroutineWithTheResult) {
    levels.add("good", LevelJson(12), "hash_good");
    // From here on the provider holds its answers back until answerPending(), so both coroutines
    // are left waiting at the same time.
    levels.setDeferred(true);
    // Each coroutine writes to a field of its own, which shows that each wait gets its own answer:
    // true for one and false for the other.
    run("good = model.Match3LevelByID('good') missing = model.Match3LevelByID('missing') "
        "results = {} "
        "async(function() results.good = good:loadSync() end) "
        "async(function() results.missing = missing:loadSync() end)");
    kestrel::Async::Instance().process();
    // Both requests went out in the first run of the queue, so the second coroutine did not have
    // to wait for the first to finish.
    EXPECT_EQ(levels.requests(), (Lines{"good#", "missing#"}));
    EXPECT_EQ(text("results.good"), "nil");
    EXPECT_EQ(text("results.missing"), "nil");

    // The answers alone resume nobody: the results are still nil right after this call, and the
    // coroutines go on only in the next run of the queue.
    levels.answerPending();
    EXPECT_EQ(text("results.good"), "nil");
    kestrel::Async::Instance().process();
    EXPECT_EQ(text("results.good"), "true");
    EXPECT_EQ(text("results.missing"), "false");
    EXPECT_EQ(text("good:getLevel():getInfo():getLimit()"), "12");
    // The hash came with the late answer, so the reference is completed here just as when the
    // provider answers at once.
    EXPECT_EQ(value<Match3LevelObject>("good")->reference->hash(), "hash_good");
    EXPECT_EQ(text("missing:getLevel()"), "nil");
    EXPECT_EQ(errors(), Lines{"level-resolver: No level data for missing#"});
}

TEST_F(MatchValuesWithoutServicesTest, WhatNeedsTheContextIsRefusedWithoutIt) {
    // Naming a level needs no provider. The refusal comes only when the level has to be loaded.
    run("lvl = model.Match3LevelByID('a')");
    EXPECT_NE(errorOf("lvl:loadSync()")
                  .find("core.game.model.Match3Level:loadSync: this context has no level provider"),
              std::string::npos);
    // The difficulty is a valid one, so the error can only be about the file system and not
    // "invalid bot difficulty".
    EXPECT_NE(errorOf("model.CreateMatch3DTreeController('t', 'easy', false, 1)")
                  .find("core.game.model.CreateMatch3DTreeController: this context has no file "
                        "system to read decision trees from"),
              std::string::npos);
}

TEST_F(MatchValuesTest, ControllersAreMadeOfTheirKind) {
    auto replay = std::make_shared<GameReplay>();
    setReplay("replay", replay);
    // Scripts see one type for all controllers, so the casts look at the native class behind it.
    EXPECT_TRUE(std::dynamic_pointer_cast<InteractiveMatch3Controller>(
        value<Match3ControllerObject>("model.CreateMatch3InteractiveController()")));
    EXPECT_TRUE(std::dynamic_pointer_cast<SimpleBotController>(
        value<Match3ControllerObject>("model.CreateMatch3SimpleBot(0.8)")));
    // The mode names map to the numbers the controller stores. The order matters to no one here,
    // but the values do: swapping two of them would make a replay bot run in another mode without
    // any error.
    const struct {
        const char* mode;
        int number;
    } modes[] = {{"play_replay", 2}, {"show_replay", 1}, {"debug_repeat", 0}};
    for (const auto& m : modes) {
        auto bot = std::dynamic_pointer_cast<ReplayBotController>(value<Match3ControllerObject>(
            std::string("model.CreateMatch3ReplayBot(replay, 0.5, '") + m.mode + "')"));
        ASSERT_TRUE(bot) << m.mode;
        EXPECT_EQ(bot->mode(), m.number) << m.mode;
    }
    // These four names are accepted, whereas "medium" is refused in the test of wrong arguments.
    // No tree is put into `files` here, so making the controller does not depend on finding one.
    for (const char* difficulty : {"easy", "normal", "hard", "very_easy"})
        EXPECT_TRUE(std::dynamic_pointer_cast<DecisionTreeController>(value<Match3ControllerObject>(
            std::string("model.CreateMatch3DTreeController('duel', '") + difficulty +
            "', true, 1.5)")))
            << difficulty;
}

TEST_F(MatchValuesTest, APlayConfigurationTakesTheFlagByLuaTruthAndIgnoresOtherKeys) {
    // In Lua only nil and false are untrue, so 0 switches the flag on. The last case spells the
    // key in camel case, which must count as any other unknown key and leave the flag off.
    const struct {
        const char* options;
        bool allow;
    } cases[] = {
        {"{}", false},
        {"{allow_non_blocking_moves = true}", true},
        {"{allow_non_blocking_moves = 0}", true},
        {"{allow_non_blocking_moves = false}", false},
        {"{allow_non_blocking_moves = nil, allowNonBlockingMoves = true, other = 1}", false},
    };
    for (const auto& c : cases) {
        std::shared_ptr<Match3PlayConfig> config =
            value<Match3PlayConfigObject>(std::string("model.CreateMyConfig(") + c.options + ")");
        ASSERT_TRUE(config) << c.options;
        EXPECT_EQ(config->allowNonBlockingMoves, c.allow) << c.options;
    }
}

// Writes an environment as one line, so that a whole case compares as text. The splash is named
// either way, while " buy" and " finish" appear only when set. The boosts follow in their stored
// order with repeats kept, as in "splash goal -1 extra 0 prelevel.add_bomb prelevel.add_bomb".
std::string Describe(const Match3Environment& env) {
    std::string out = std::string(env.allowValeSplash ? "splash" : "no splash") +
                      (env.allowBuyMoves ? " buy" : "") + (env.allowFinish ? " finish" : "") +
                      " goal " + std::to_string(env.scoreGoal) + " extra " +
                      std::to_string(env.extraMoves);
    for (const PrelevelBoost* boost : env.prelevel_boosts)
        out += " " + boost->id();
    return out;
}

TEST_F(MatchValuesTest, EnvironmentsOfEachKindOfMatch) {
    // Numbers are truncated toward zero, so a goal of 1500.9 becomes 1500 and -2.5 extra moves
    // become -2. Flags go by Lua truth, so the 1 passed as third argument allows finishing. With
    // no arguments the goal is 0 for a single level and a map match but -1 for the editor.
    const struct {
        const char* call;
        const char* env;
    } cases[] = {
        {"model.CreateSingleLevelEnv(1500.9, true, 1, "
         "{'prelevel.add_tint', 'prelevel.double_fly', 'prelevel.add_bomb'}, 3)",
         "no splash buy finish goal 1500 extra 3 prelevel.add_tint prelevel.double_fly "
         "prelevel.add_bomb"},
        {"model.CreateSingleLevelEnv()", "no splash goal 0 extra 0"},
        {"model.CreateSingleLevelEnv(-1, false, nil, {}, -2.5)", "no splash goal -1 extra -2"},
        {"model.CreateMapPvPEnv()", "splash goal 0 extra 0"},
        {"model.CreateMapPvPEnv({'prelevel.add_line', 'prelevel.add_omni'})",
         "splash goal 0 extra 0 prelevel.add_line prelevel.add_omni"},
        {"model.CreateEditorEnv()", "splash goal -1 extra 0"},
        {"model.CreateEditorEnv({'prelevel.add_bomb', 'prelevel.add_bomb'})",
         "splash goal -1 extra 0 prelevel.add_bomb prelevel.add_bomb"},
        // The list ends at its first hole.
        {"model.CreateEditorEnv({'prelevel.add_line', nil, 'prelevel.add_omni'})",
         "splash goal -1 extra 0 prelevel.add_line"},
        {"(function() local e = model.CreateMapPvPEnv({'prelevel.add_tint'}) "
         "e:add_prelevel_booster('prelevel.double_fly') return e end)()",
         "splash goal 0 extra 0 prelevel.add_tint prelevel.double_fly"},
    };
    for (const auto& c : cases) {
        // The call has to be an expression, which is why the case that adds a booster afterwards
        // wraps its statements in a function called on the spot.
        std::shared_ptr<Match3Environment> env = value<Match3EnvironmentObject>(c.call);
        ASSERT_TRUE(env) << c.call;
        EXPECT_EQ(Describe(*env), c.env) << c.call;
    }
    // Checks that the environment made without boosters also counts as the default one, which the
    // described fields alone do not tell.
    EXPECT_TRUE(value<Match3EnvironmentObject>("model.CreateEditorEnv()")->isDefault());
}

TEST_F(MatchValuesTest, AReplayGivesItsSeedAndACopyOfItsEnvironment) {
    auto replay = std::make_shared<GameReplay>();
    replay->seed = 1234567;
    replay->env.allowFinish = true;
    replay->env.scoreGoal = 900;
    // The list holds pointers to the shared PrelevelBoost constants, so copying an environment
    // copies the pointers and not the boosts.
    replay->env.prelevel_boosts = {&PrelevelBoost::AddOmni};
    setReplay("replay", replay);
    EXPECT_EQ(text("replay:getSeed()"), "1234567");
    // The booster is added to what getEnv() returned. It has to show up in the script's
    // environment and not in the replay's own, which is checked through the pointer the test kept.
    run("env = replay:getEnv() env:add_prelevel_booster('prelevel.add_bomb')");
    EXPECT_EQ(Describe(*value<Match3EnvironmentObject>("env")),
              "splash finish goal 900 extra 0 prelevel.add_omni prelevel.add_bomb");
    EXPECT_EQ(Describe(replay->env), "splash finish goal 900 extra 0 prelevel.add_omni");
    // A second getEnv() makes another object, so changes to one result do not reach the next.
    EXPECT_NE(value<Match3EnvironmentObject>("replay:getEnv()"),
              value<Match3EnvironmentObject>("env"));
}

// The presets follow the registry's default; a replay naming none or an unknown one gets the
// editor's, which is the default unless the developer text names another.
TEST_F(MatchValuesTest, PresetsComeFromTheRegistry) {
    // The registry's default is shared by the whole process, so it is remembered here and put back
    // at the end. Setting a known default first makes the expected presets independent of what ran
    // before.
    const Match3EnginePreset& previous = EnginePresetRegistry::Default();
    EnginePresetRegistry::SetDefault(EnginePresetRegistry::OrbhavenNew);
    const struct {
        std::optional<std::string> id;
        const Match3EnginePreset* preset;
    } cases[] = {
        {std::nullopt, &EnginePresetRegistry::OrbhavenNew},
        {"no_such_preset", &EnginePresetRegistry::OrbhavenNew},
        {"ambermoor", &EnginePresetRegistry::Ambermoor},
        {"orbhavennew", &EnginePresetRegistry::OrbhavenNew},
    };
    // The presets are compared by address, as they are the registry's own objects. "ambermoor"
    // differs from the default, so that case shows the id is really looked up, while the unknown
    // id falls back without an error.
    for (const auto& c : cases) {
        auto replay = std::make_shared<GameReplay>();
        replay->presetID = c.id;
        setReplay("replay", replay);
        EXPECT_EQ(value<Match3EnginePresetObject>("replay:resolvePreset()").get(), c.preset)
            << c.id.value_or("none");
    }
    EXPECT_EQ(value<Match3EnginePresetObject>("model.GetDefaultEnginePreset()").get(),
              &EnginePresetRegistry::OrbhavenNew);
    EXPECT_EQ(value<Match3EnginePresetObject>("model.GetEditorEnginePreset()").get(),
              &EnginePresetRegistry::OrbhavenNew);
#if defined(GEMVALE_DEVELOPER)
    // The editor's preset follows the developer text at the time of the call, with the module
    // already loaded, while the registry's default stays as it was.
    kestrel::DeveloperData::Instance().write(LuaGameModelModule::EditorPresetFlag,
                                             kestrel::Value("ambermoor"));
    EXPECT_EQ(value<Match3EnginePresetObject>("model.GetEditorEnginePreset()").get(),
              &EnginePresetRegistry::Ambermoor);
    // DeveloperData is a single shared instance, so the name is cleared with null; otherwise later
    // tests would get "ambermoor" as the editor's preset.
    kestrel::DeveloperData::Instance().write(LuaGameModelModule::EditorPresetFlag,
                                             kestrel::Value(nullptr));
#endif
    EnginePresetRegistry::SetDefault(previous);
}

#if defined(GEMVALE_DEVELOPER)

// Once the module has loaded, the replay runner's hand-over reaches the scripts as a replay
// they can read.
TEST_F(MatchValuesTest, AReplayFromTheRunnerReachesRunReplayAsAGameReplay) {
    // The global function has to exist before the runner is started. It keeps what it read in
    // `got`, because the replay arrives as its argument and is not returned to the test.
    run("function RunReplay(r) got = r:getSeed() .. ' ' .. tostring(r:resolvePreset() ~= nil) "
        "end");
    GameReplay replay;
    replay.seed = 77;
    // The replay travels as base64 text, so the seed of 77 also shows that it survives being
    // written and read back.
    ReplayTestRunner::RunFromString(*lua, replay.toBase64());
    // The hand-over goes through promises, which have to be run before `got` is read.
    kestrel::Promise::ProcessAll();
    EXPECT_EQ(text("got"), "77 true");
    EXPECT_EQ(errors(), Lines{});
}

#endif

}  // namespace
}  // namespace match3::testsupport
