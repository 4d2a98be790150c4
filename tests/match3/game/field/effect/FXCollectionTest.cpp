/*
 * Builds FXCollection from the tables that Lua scripts return as the fx.effects module, and checks
 * which function a name leads to. build() files functions under theme ids, those at the top level
 * under "default", and pushFunction() looks a name up along the chain of the current theme and
 * pushes what it finds. The current theme is set through Match3ThemeRegistry and the developer
 * flags through a shared instance, so both reach beyond a single collection. The entries are Lua
 * references, which dispose() releases while the Lua state is still up.
 */
#include "match3/game/field/effect/FXCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "config/DeveloperData.h"
#include "error/KestrelError.h"
#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "match3/game/field/FieldContentRig.h"
#include "platform/LocalRecords.h"
#include "support/MemoryRecordsEnvironment.h"

namespace match3 {
namespace {

// The developer flags are read from local records held in memory for the whole program, so
// no test reads or writes the machine's records.
[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new kestrel::testsupport::MemoryRecordsEnvironment);

using Names = std::map<std::string, std::vector<std::string>>;

// Every theme of the collection with its effect names, sorted.
Names NamesOf(const FXCollection& fx) {
    Names out;
    for (const auto& [id, theme] : fx.themes()) {
        // Makes an entry even for a theme without effects, so an empty theme appears in a
        // comparison as {"default", {}} instead of being absent.
        std::vector<std::string>& list = out[id];
        for (const auto& entry : theme)
            list.push_back(entry.first);
        // Makes the comparison independent of the order in which the theme's entries are walked.
        std::sort(list.begin(), list.end());
    }
    return out;
}

class FXCollectionTest : public testing::FieldContentRig {
protected:
    void TearDown() override {
        // Comes before the rig's own teardown, while the Lua state behind the references still
        // exists. One test has disposed fx by then, so a second dispose() has to be accepted.
        fx.dispose();
        FieldContentRig::TearDown();
    }

    // The text the effect answers when called, or "none" when the chain has no such effect;
    // checks that exactly one value is pushed on success and none otherwise.
    std::string effect(const std::string& id) {
        const int top = lua().getTop();
        if (!fx.pushFunction(id, lua())) {
            EXPECT_EQ(lua().getTop(), top);
            return "none";
        }
        EXPECT_EQ(lua().getTop(), top + 1);
        // The call takes the function off the stack and leaves one result; setTop() below drops
        // that too, so the next lookup starts from the same height.
        lua().call(0, 1);
        std::string text = lua().toString(-1).value_or("?");
        lua().setTop(top);
        return text;
    }

    Names names() const { return NamesOf(fx); }

    // build() runs the module in a Lua state of this name; finding one afterwards means the loader
    // was not released.
    bool loaderAlive() {
        for (kestrel::LuaState* state : context.mainLua()->get_states())
            if (state->getName() == "effects-loader")
                return true;
        return false;
    }

    FXCollection fx;
};

TEST_F(FXCollectionTest, PushFunctionWalksTheCurrentThemeChain) {
    fx.build(lua());
    EXPECT_FALSE(loaderAlive());
    EXPECT_EQ(names(), (Names{{"default", {"burst", "spark", "wave"}},
                              {"dark", {"burst", "glow"}},
                              {"light", {"shine"}}}));
    struct Case {
        const Match3Theme& theme;
        const char* id;
        const char* answer;
    };
    // Diamonds has no table here and falls back to dark, then to default: "burst" is found in
    // dark, "spark" is missing there and comes from the top level. Light falls back to default
    // alone, so "glow" from dark stays out of reach. Each function answers with the place it was
    // defined in, which tells two effects of one name apart.
    const Case cases[] = {
        {Match3ThemeRegistry::Diamonds, "burst", "dark.burst"},
        {Match3ThemeRegistry::Diamonds, "spark", "top.spark"},
        {Match3ThemeRegistry::Diamonds, "glow", "dark.glow"},
        {Match3ThemeRegistry::Diamonds, "wave", "default.wave"},
        {Match3ThemeRegistry::Diamonds, "shine", "none"},
        {Match3ThemeRegistry::Dark, "burst", "dark.burst"},
        {Match3ThemeRegistry::Light, "shine", "light.shine"},
        {Match3ThemeRegistry::Light, "burst", "top.burst"},
        {Match3ThemeRegistry::Light, "glow", "none"},
        {Match3ThemeRegistry::Default, "burst", "top.burst"},
        {Match3ThemeRegistry::Default, "wave", "default.wave"},
        {Match3ThemeRegistry::Default, "glow", "none"},
        {Match3ThemeRegistry::Default, "shine", "none"},
        {Match3ThemeRegistry::Default, "flag", "none"},
        {Match3ThemeRegistry::Default, "count", "none"},
    };
    for (const Case& c : cases) {
        Match3ThemeRegistry::SetCurrent(c.theme);
        EXPECT_EQ(effect(c.id), c.answer) << c.theme.id << " " << c.id;
    }
}

TEST_F(FXCollectionTest, KeysThatAreNotTextsAreSkippedWithoutBreakingTheTraversal) {
    // Reading a number key as text converts it in place on the Lua stack, and lua_next cannot go
    // on from the changed key. Keys in sequence, fractions, negatives and 40 scattered thousands
    // make such a slip show. The text "12" is a valid name, unlike a number, and the table under
    // the number 7 does not become a theme.
    useEffects(R"(
        local function f() end
        local t = { f, f, f, [1.5] = f, [100] = f, [-7] = f, [true] = f, a = f, b = f, c = f }
        for i = 1, 40 do t[i * 1000] = f end
        t.d, t["12"] = f, f
        t[7] = { x = f }
        return t
    )");
    fx.build(lua());
    EXPECT_EQ(names(), (Names{{"default", {"12", "a", "b", "c", "d"}}}));
}

TEST_F(FXCollectionTest, ATableIsReadOncePerThemeAndAtMostThirtyTwoDeep) {
    struct Case {
        const char* name;
        const char* script;
        Names names;
        std::vector<std::string> warnings;
    };
    const char* helpers = "local function f() end ";
    Names deep{{"default", {}}};
    // The root is not counted as a level: d1 to d32 are read, each with one function, and d33 is
    // skipped. The names therefore end at 32, while the path in the warning runs to 33.
    for (int i = 1; i <= 32; ++i)
        deep["d" + std::to_string(i)] = {"f" + std::to_string(i)};
    std::string deepPath = "fx.effects";
    for (int i = 1; i <= 33; ++i)
        deepPath += ".d" + std::to_string(i);
    // What is remembered is the table together with its theme. A table containing itself is read
    // for "default" and once more for "again"; the third visit, again under "again", is refused.
    // One table under both dark and light is a different pair each time and gives no warning.
    // Theme keys count at any level, so b inside a becomes a theme of its own.
    const Case cases[] = {
        {"a table containing itself",
         "local t = { a = f } t.again = t return t",
         {{"default", {"a"}}, {"again", {"a"}}},
         {"Skipped theme table fx.effects.again.again: read before"}},
        {"one table under two theme keys",
         "local c = { x = f } return { dark = c, light = c }",
         {{"default", {}}, {"dark", {"x"}}, {"light", {"x"}}},
         {}},
        {"a theme table containing itself",
         "local d = { a = f } d.dark = d return { dark = d }",
         {{"default", {}}, {"dark", {"a"}}},
         {"Skipped theme table fx.effects.dark.dark: read before"}},
        {"A, B, A",
         "local a, b = { fa = f }, { fb = f } a.b, b.a = b, a return { a = a }",
         {{"default", {}}, {"a", {"fa"}}, {"b", {"fb"}}},
         {"Skipped theme table fx.effects.a.b.a: read before"}},
        {"33 deep",
         "local root = {} local t = root for i = 1, 33 do local n = { ['f' .. i] = f } "
         "t['d' .. i] = n t = n end return root",
         deep,
         {"Skipped theme table " + deepPath + ": nested deeper than 32"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        FXCollection built;
        useEffects(std::string(helpers) + c.script);
        built.build(lua());
        EXPECT_EQ(NamesOf(built), c.names);
        EXPECT_EQ(logged("warning", "fx-collection"), c.warnings);
        built.dispose();
    }
}

TEST_F(FXCollectionTest, AFailingLoadRaisesAndReleasesTheLoader) {
    struct Case {
        const char* name;
        const char* script;  // null: no module at all
        const char* error;   // a part of the error's text
        bool reported;       // the Lua layer's warning of a failed require
    };
    // The first two modules load but give no table, since require answers true when a script
    // returns nothing; build() itself refuses them. In the other three the require fails, and the
    // Lua layer logs a warning as well.
    const Case cases[] = {
        {"not a table", "return 42", "fx.effects must return a table", false},
        {"nothing returned", "return", "fx.effects must return a table", false},
        {"raising", "error('broken effects')", "broken effects", true},
        {"syntax", "return {", "unexpected symbol near <eof>", true},
        {"missing", nullptr, "module 'fx.effects' not found", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        FXCollection built;
        if (c.script) {
            useEffects(c.script);
        } else {
            context.scriptRegistry()->reset();
            // require answers from package.loaded before it looks for a script, so the module left
            // by an earlier case has to go as well.
            kestrel::luatest::Eval(lua(), "package.loaded['fx.effects'] = nil");
        }
        const int top = lua().getTop();
        try {
            built.build(lua());
            ADD_FAILURE() << "built";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
        const std::vector<std::string> warnings = logged("warning", "lua");
        EXPECT_EQ(std::any_of(warnings.begin(), warnings.end(),
                              [](const std::string& w) { return w.rfind("exact error ", 0) == 0; }),
                  c.reported);
        // A failed build must give back what it took: the caller's stack is at its old height and
        // the loader state is gone. The "default" map exists even so, or at() would throw, and it
        // is empty.
        EXPECT_EQ(lua().getTop(), top);
        EXPECT_FALSE(loaderAlive());
        EXPECT_EQ(built.themes().at("default").size(), 0u);
    }
}

TEST_F(FXCollectionTest, ASecondBuildReleasesTheDefaultMapItReplaces) {
    fx.build(lua());
    // This copy keeps the old reference object alive after the map drops it. It can still be asked
    // to push, and the new one cannot come to lie at the same address, which keeps the comparison
    // below meaningful.
    std::shared_ptr<kestrel::LuaReference> old = fx.themes().at("default").at("burst");
    fx.build(lua());
    EXPECT_NE(fx.themes().at("default").at("burst"), old);
    EXPECT_THROW(old->push(lua()), kestrel::KestrelError);
    EXPECT_EQ(effect("burst"), "top.burst");
    EXPECT_EQ(names().at("default"), (std::vector<std::string>{"burst", "spark", "wave"}));
}

TEST_F(FXCollectionTest, PushingAfterDisposeRaisesTheDisposedReferenceError) {
    fx.build(lua());
    fx.dispose();
    Match3ThemeRegistry::SetCurrent(Match3ThemeRegistry::Dark);
    // dispose() leaves the names in place, so the lookup still finds them and the released
    // reference raises the error. One name is found in dark and the other in default, so both maps
    // are covered; an unknown name still ends quietly as "none".
    for (const char* id : {"burst", "spark"}) {
        try {
            fx.pushFunction(id, lua());
            ADD_FAILURE() << id << " pushed";
        } catch (const kestrel::KestrelError& e) {
            EXPECT_EQ(e.code(), "luaref-disposed");
            EXPECT_EQ(e.why(), "Lua reference was disposed");
        }
    }
    EXPECT_EQ(effect("nothing"), "none");
}

TEST_F(FXCollectionTest, TheLogFxFlagLogsEveryLookupInADeveloperBuild) {
    if (!kestrel::DeveloperData::DeveloperBuild)
        GTEST_SKIP() << "developer flags exist only in developer builds";
    fx.build(lua());
    // Written after build(), so the flag is read at lookup time. The line is logged even for a
    // name that is not found.
    kestrel::DeveloperData::Instance().write("log-fx", true);
    effect("burst");
    effect("nothing");
    // Writing null takes the flag back. The instance is shared, so a flag left on would make later
    // tests log too.
    kestrel::DeveloperData::Instance().write("log-fx", nullptr);
    effect("spark");
    EXPECT_EQ(logged("debug", "fx-collection"),
              (std::vector<std::string>{"Using effect burst", "Using effect nothing"}));
}

}  // namespace
}  // namespace match3
