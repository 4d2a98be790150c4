/*
 * Checks how Lua values become plain data for the player's save, in which order the game model's
 * types register and which modules they need, and how a waiting coroutine learns of a promise's
 * outcome. Each group has a fixture with a fresh context. The data tests evaluate an expression,
 * convert it from the stack and compare its JSON and the logged errors. The type tests require
 * modules by name, and the waiting tests start a coroutine, settle its promise and run frames
 * before looking at the result.
 */
#include "match3/model/LuaGameModelModule.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ModelModulePreload.h"
#include "error/KestrelError.h"
#include "lua/LuaContext.h"
#include "lua/LuaTestSupport.h"
#include "match3/model/network/LuaFacebook.h"
#include "match3/model/network/LuaVK.h"
#include "match3/service/save/SavePatch.h"
#include "promise/PromiseTestFixture.h"
#include "serialize/DeterministicJSON.h"
#include "shell/modules/LuaWait.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

// Needs nothing but the standard libraries in the context: ExtractData is called directly on a
// stack index, so the module itself is not loaded.
class ExtractDataTest : public ::testing::Test {
protected:
    ExtractDataTest() { lua->openLibs(); }

    // The JSON of what ExtractData makes of the expression's value; the stack is unchanged.
    std::string extract(const std::string& expression) {
        lua->loadString("return " + expression);
        lua->call(0, 1);
        // The height is taken with the value already pushed, so the check below covers ExtractData
        // alone. The value is dropped only afterwards.
        const int top = lua->getTop();
        const std::string json =
            kestrel::DeterministicJSON::Stringify(LuaGameModelModule::ExtractData(*lua, -1));
        EXPECT_EQ(lua->getTop(), top);
        lua->setTop(0);
        return json;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& line : log.at("error")) {
            // Checks the sender here, so that the cases need to list only the texts.
            EXPECT_EQ(line.sender, "player-save");
            out.push_back(line.text);
        }
        return out;
    }

    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    testing_support::LogCapture log;
};

TEST_F(ExtractDataTest, PlainValuesAndTablesBecomeObjectsWithTextKeys) {
    // The key 9007199254740993 is 2^53 + 1, which a double cannot hold, so its exact text shows
    // that integer keys are not turned into floating point on the way. Keys starting with "_" are
    // left out at any depth, while an empty key stays.
    const struct {
        const char* lua;
        const char* json;
    } cases[] = {
        {"nil", "null"},
        {"true", "true"},
        {"2.5", "2.5"},
        {"7", "7"},
        {"'text'", "\"text\""},
        {"{}", "{}"},
        // Lists are objects keyed by their positions' decimal texts.
        {"{'a', 'b'}", R"({"1":"a","2":"b"})"},
        {"{[-3] = 1, [0.5] = 2, [1e100] = 3, [9007199254740993] = 4}",
         R"({"-3":1,"0.5":2,"1e+100":3,"9007199254740993":4})"},
        {"{_hidden = 1, shown = {_deep = 2, kept = 3}, [''] = 4}", R"({"":4,"shown":{"kept":3}})"},
        {"{level = {[10] = true, [2] = false}}", R"({"level":{"10":true,"2":false}})"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extract(c.lua), c.json) << c.lua;
    // Leaving out the underscore keys is silent, unlike the refusals in the next test.
    EXPECT_TRUE(errors().empty());
}

TEST_F(ExtractDataTest, WhatCannotBeKeptIsLoggedAndLeftOut) {
    // A bad key drops its whole entry, since there is no text to store it under, whereas a bad
    // value keeps its key and becomes null. A table that contains itself is cut with null at the
    // point where it comes up again.
    const struct {
        const char* lua;
        const char* json;
        const char* error;
    } cases[] = {
        {"{a = 1, [true] = 2}", R"({"a":1})", "invalid key found inside player data: boolean"},
        {"{a = 1, [{}] = 2}", R"({"a":1})", "invalid key found inside player data: table"},
        {"{f = print, n = 1}", R"({"f":null,"n":1})",
         "invalid type found inside player data: function"},
        {"print", "null", "invalid type found inside player data: function"},
        {"{c = coroutine.create(print)}", R"({"c":null})",
         "invalid type found inside player data: thread"},
        // The string key wins over the number key of the same text, whatever the traversal.
        {"{[1] = 'number', ['1'] = 'string'}", R"({"1":"string"})",
         "invalid key found inside player data: number 1 beside the string key of the same "
         "text"},
        {"(function() local t = {a = 1}; t.self = t; return t end)()", R"({"a":1,"self":null})",
         "invalid type found inside player data: table inside itself"},
    };
    for (const auto& c : cases) {
        log.lines.clear();
        EXPECT_EQ(extract(c.lua), c.json) << c.lua;
        // Comparing the whole list demands exactly one error per case, so a value that is reported
        // twice fails as well.
        EXPECT_EQ(errors(), std::vector<std::string>{c.error}) << c.lua;
    }
}

TEST_F(ExtractDataTest, NestingIsBoundedAndATableMetTwiceOffThePathIsKept) {
    // Wraps an empty table 600 times, each one sitting at position 1 of the next, which goes well
    // past the limit of 512.
    lua->loadString("local t = {} for i = 1, 600 do t = {t} end return t");
    lua->call(0, 1);
    const kestrel::Value deep = LuaGameModelModule::ExtractData(*lua, -1);
    lua->setTop(0);
    int levels = 0;
    // Follows key "1" downward and counts the objects until it meets the null that replaced the
    // table beyond the limit. Each object on the way has that key, because the cut comes long
    // before the innermost, empty table.
    for (kestrel::Value v = deep; v.isRecord(); v = *v.asRecord()->find("1"))
        ++levels;
    EXPECT_EQ(levels, kestrel::LuaState::MaxConversionDepth);
    // The cut is logged once, not once for each table below it.
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "invalid type found inside player data: table nested deeper than "
                            "512 levels"});

    log.lines.clear();
    // The same table is met twice here but not inside itself, so it is written out in both places.
    // Only tables on the way down to the current one count as a loop.
    EXPECT_EQ(extract("(function() local s = {x = 1}; return {a = s, b = s} end)()"),
              R"({"a":{"x":1},"b":{"x":1}})");
    EXPECT_TRUE(errors().empty());
}

// The module's types over a context whose display modules register only the two bases.
class ModelModuleTypesTest : public ::testing::Test {
protected:
    ModelModuleTypesTest() {
        lua->openLibs();
        // This only makes the modules available. Nothing is registered until a test requires one,
        // so a test can choose the order of loading.
        modeltest::PreloadModelModule(*lua);
    }
    ~ModelModuleTypesTest() override { lua->disposeContext(); }

    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
};

TEST_F(ModelModuleTypesTest, TheTypesRegisterInTheirOrderEachOverItsBase) {
    kestrel::luatest::Eval(*lua, "require 'core.game.model'");
    std::vector<const kestrel::LuaType*> types = lua->getTypes();
    // Sorted by the order of registration, so the test does not rely on the order in which
    // getTypes() lists them.
    std::sort(types.begin(), types.end(), [](const kestrel::LuaType* a, const kestrel::LuaType* b) {
        return a->order < b->order;
    });
    std::vector<std::string> registered;
    for (const kestrel::LuaType* type : types)
        registered.push_back(type->base.empty() ? type->name : type->name + " : " + type->base);
    // The list is exact: a type that is added, removed or moved has to be changed here too. Every
    // base stands before the types built on it, as match3::MatchSource does before
    // match3::MatchSourceLeague.
    const std::vector<std::string> expected = {
        // The bases of the display modules, loaded first.
        "kestrel::DisplayObject",
        "kestrel::Widget : kestrel::DisplayObject",
        "match3::SocialProfile",
        "match3::AvatarObject : kestrel::DisplayObject",
        "match3::AvatarWidget : kestrel::Widget",
        "match3::MatchRequest",
        "match3::Match3Level",
        "match3::UserProfile",
        "match3::MatchSource",
        "match3::MatchSourceTutorial : match3::MatchSource",
        "match3::MatchSourceLeague : match3::MatchSource",
        "match3::MatchMakingData",
        "match3::GameReplay",
        "match3::Match3Environment",
        "match3::Match3PlayConfig",
        "match3::SaveSnapshot",
        "match3::LeagueDuelSession",
        "match3::OpponentSpinner",
        "match3::AvatarSelector : kestrel::Widget",
        "match3::AvatarSelectorSlot",
        "match3::AvatarBitmapWrapper",
        "match3::Match3Controller",
        "match3::AdResult",
        "match3::FBConnectResponse",
        "match3::VKConnectResponse",
        "match3::OKConnectResponse",
        "match3::YandexConnectResponse",
        "match3::Y8ConnectResponse",
        "match3::GoogleConnectResponse",
        "match3::GamePushConnectResponse",
        "match3::SavePatch",
        "match3::UserState",
        "match3::PlayerStateSnapshot",
        "match3::FetchResult",
        "match3::Match3EnginePreset",
    };
    EXPECT_EQ(registered, expected);
}

// Without "core.display" the load fails before it registers anything; the networks' modules
// need the model's base type: "core.vk" required first fails, "core.facebook" loads the model
// on its way.
TEST_F(ModelModuleTypesTest, TheDisplayModulesAndTheModelLoadFirst) {
    auto bare = std::make_shared<kestrel::LuaContext>("bare");
    bare->openLibs();
    auto alone = std::make_shared<kestrel::LuaPreload>();
    // The model's module is the only one offered here, so its need for "core.display" cannot be
    // met.
    alone->registerModule(LuaGameModelModule::Name, std::make_shared<LuaGameModelModule>());
    bare->addProvider(alone);
    EXPECT_THAT(kestrel::luatest::ErrorOf(*bare, "require 'core.game.model'"),
                ::testing::HasSubstr("module 'core.display' not found"));
    // match3::SocialProfile is the first of the module's own types, so its absence shows that the
    // load stopped before registering began.
    EXPECT_EQ(bare->findTypeRecordByName("match3::SocialProfile"), nullptr);
    bare->disposeContext();

    auto networks = std::make_shared<kestrel::LuaPreload>();
    // Both get a null pointer, as the test only loads the modules and calls none of their
    // functions.
    networks->registerModule("core.vk", std::make_shared<LuaVK>(nullptr));
    networks->registerModule("core.facebook", std::make_shared<LuaFacebook>(nullptr));
    lua->addProvider(networks);
    EXPECT_THAT(kestrel::luatest::ErrorOf(*lua, "require 'core.vk'"),
                ::testing::HasSubstr("invalid type 'match3::SocialProfile'"));
    // The steps depend on their order: "core.vk" has to fail before anything has loaded the model,
    // and "core.facebook" then brings the model in. A failed require is not remembered by Lua, so
    // "core.vk" can be required again below and succeeds.
    EXPECT_EQ(kestrel::luatest::Eval(*lua,
                                     "require 'core.facebook' "
                                     "return type(package.loaded['core.game.model'])"),
              kestrel::Value("table"));
    EXPECT_EQ(kestrel::luatest::Eval(*lua, "return type(require('core.vk').LoginVK)"),
              kestrel::Value("function"));
}

// The convention of every function of the module that waits: false and a text reason as it
// is, false and a framework error as its code, ": " and its message; and a context reloaded
// while a coroutine waits never resumes it.
class ModelModuleWaitTest : public promise_testing::PromiseTest {
protected:
    ModelModuleWaitTest() {
        lua->openLibs();
        // The inner function reads `pending` when the script calls Wait(), so each start() can
        // supply a new promise without registering the function again.
        lua->push(kestrel::Value(kestrel::LuaFunction::Make([this](kestrel::LuaState& l) {
            return kestrel::luamodule::WaitFor(l, "Wait", [this] { return pending; });
        })));
        lua->setGlobal("Wait");
        // Counted on the native side, because a disposed context can no longer be asked whether
        // its coroutine went on.
        lua->push(kestrel::Value(kestrel::LuaFunction::Make([this](kestrel::LuaState&) {
            ++resumed;
            return 0;
        })));
        lua->setGlobal("Resumed");
    }
    // Starts a coroutine waiting; `result` becomes "<ok> <reason>" once it resumes.
    void start() {
        // The promise has to exist before the coroutine starts, since Wait() picks it up from
        // there. Clearing `result` keeps a second start() from reading the outcome of the first.
        pending = kestrel::Promise::Create();
        kestrel::luatest::Eval(*lua,
                               "result = nil async(function() local ok, v = Wait() Resumed() "
                               "result = tostring(ok) .. ' ' .. tostring(v) end)");
    }
    kestrel::Value result() { return kestrel::luatest::Eval(*lua, "return result"); }

    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    kestrel::PromisePtr pending;
    int resumed = 0;
};

TEST_F(ModelModuleWaitTest, ARejectionGivesFalseAndItsText) {
    start();
    pending->reject(kestrel::Value("no active user"));
    // Never inside the call that settled the promise.
    EXPECT_TRUE(result().isNullish());
    // The frame is what delivers the rejection to the coroutine.
    frame(0);
    EXPECT_EQ(result(), kestrel::Value("false no active user"));

    start();
    // The placeholder $(uid) is filled from the error's record, which gives "The save of u1
    // failed" after the code.
    pending->reject(kestrel::Value(std::make_exception_ptr(
        kestrel::KestrelError("save_failed", "The save of $(uid) failed",
                              std::make_shared<kestrel::Record>(kestrel::Record{{"uid", "u1"}})))));
    frame(0);
    ASSERT_TRUE(result().isString());
    // rfind with position 0 matches only at the start, so the text may go on after the message.
    EXPECT_EQ(result().asString().rfind("false save_failed: The save of u1 failed", 0), 0u)
        << result().asString();
}

TEST_F(ModelModuleWaitTest, AContextReloadedWhileACoroutineWaitsNeverResumesIt) {
    start();
    // The context goes first and the promise is settled afterwards, so the answer finds its
    // coroutine's context already gone.
    lua->disposeContext();
    pending->resolve(kestrel::Value(true));
    // Several frames are run, so that a resumption arriving later than the next frame would be
    // counted too.
    for (int i = 0; i < 3; ++i)
        frame(0);
    EXPECT_EQ(resumed, 0);
}

}  // namespace
}  // namespace match3
