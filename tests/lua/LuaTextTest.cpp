/*
 * Loads a small CSV of texts into the shared TextManager and asks for them from Lua through the
 * core.text module. Each test selects the language itself, because what ToString returns depends
 * on whether one is selected. The manager outlives the fixture, so it is reset both before and
 * after a test.
 */
#include <gtest/gtest.h>

#include "lua/LuaPreload.h"
#include "lua/LuaTestSupport.h"
#include "lua/modules/LuaText.h"
#include "support/LogCapture.h"
#include "text/TextManager.h"

namespace kestrel {
namespace {

using luatest::Eval;

class LuaTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        texts.reset();
        texts.addLocalization("en-US", Locale::Get("en-US"));
        // The column title must match the localization added above. Quotes keep the comma inside
        // the second text, and the braces choose by n: 1 gives "one gem", 3 gives "3 gems".
        ByteArray table = ByteArray::fromString(
            "id,en-US\n"
            "hello,Hello\n"
            "greet,\"Hi #name, {n|one gem|#n gems}\"\n"
            "42,The answer\n");
        texts.parseCSV(table);
        lua.openLibs();
        auto preload = std::make_shared<LuaPreload>();
        LuaText::Register(*preload);
        lua.addProvider(preload);
        Eval(lua, "text = require('core.text')");
    }
    void TearDown() override { texts.reset(); }

    TextManager& texts = TextManager::Instance();
    LuaContext lua{"application"};
};

TEST_F(LuaTextTest, BeforeASelectionEveryIdIsEmpty) {
    EXPECT_EQ(Eval(lua, "return text.ToString('hello')"), Value(""));
    // Without a language even an unknown id is empty, not marked as "%missing%".
    EXPECT_EQ(Eval(lua, "return text.ToString('missing')"), Value(""));
    EXPECT_EQ(Eval(lua, "return text.ToString(nil)"), Value(nullptr));
}

TEST_F(LuaTextTest, ArgumentForms) {
    texts.select("en-US");
    testing_support::LogCapture log;
    // Ids may be numbers, looked up as their text. A table needs a text field to count as a
    // request, otherwise the result is nil. Missing variables show as ?name?, unknown ids between
    // percent signs.
    const std::pair<const char*, Value> cases[] = {
        {"return text.ToString('hello')", Value("Hello")},
        {"return text.ToString('greet', {name = 'Ann', n = 1})", Value("Hi Ann, one gem")},
        {"return text.ToString({text = 'greet', name = 'Bo', n = 3})", Value("Hi Bo, 3 gems")},
        {"return text.ToString(42)", Value("The answer")},
        {"return text.ToString({text = 42})", Value("The answer")},
        {"return text.ToString(nil)", Value(nullptr)},
        {"return text.ToString('')", Value(nullptr)},
        {"return text.ToString({name = 'Ann'})", Value(nullptr)},
        {"return text.ToString({'greet', 'x'})", Value(nullptr)},
        {"return text.ToString({})", Value(nullptr)},
        {"return text.ToString(true)", Value(nullptr)},
        {"return text.ToString('greet', {1, 2})", Value("Hi ?name?, ?n? gems")},
        {"return text.ToString('greet')", Value("Hi ?name?, ?n? gems")},
        {"return text.ToString('nope')", Value("%nope%")},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(Eval(lua, source), expected) << source;
    bool warned = false;
    for (const auto& line : log.at("warning"))
        warned = warned || line.text == "No text for id=nope";
    EXPECT_TRUE(warned);
}

TEST_F(LuaTextTest, ASecondArgumentMustBeATable) {
    texts.select("en-US");
    // The second argument is checked even where the first alone would just give nil. select(2,
    // ...) skips pcall's false and keeps the message.
    for (const char* args : {"'hello', 5", "'', 'vars'", "nil, true"})
        EXPECT_EQ(Eval(lua, std::string("return select(2, pcall(text.ToString, ") + args + "))"),
                  Value("not a table"))
            << args;
}

}  // namespace
}  // namespace kestrel
