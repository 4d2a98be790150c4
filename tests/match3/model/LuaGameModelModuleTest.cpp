#include "match3/model/LuaGameModelModule.h"

#include <gtest/gtest.h>

#include "lua/LuaContext.h"
#include "serialize/DeterministicJSON.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

class ExtractDataTest : public ::testing::Test {
protected:
    ExtractDataTest() { lua->openLibs(); }

    // The JSON of what ExtractData makes of the expression's value; the stack is unchanged.
    std::string extract(const std::string& expression) {
        lua->loadString("return " + expression);
        lua->call(0, 1);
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
            EXPECT_EQ(line.sender, "player-save");
            out.push_back(line.text);
        }
        return out;
    }

    std::shared_ptr<kestrel::LuaContext> lua = std::make_shared<kestrel::LuaContext>("test");
    testing_support::LogCapture log;
};

TEST_F(ExtractDataTest, PlainValuesAndTablesBecomeObjectsWithTextKeys) {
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
    EXPECT_TRUE(errors().empty());
}

TEST_F(ExtractDataTest, WhatCannotBeKeptIsLoggedAndLeftOut) {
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
        EXPECT_EQ(errors(), std::vector<std::string>{c.error}) << c.lua;
    }
}

TEST_F(ExtractDataTest, NestingIsBoundedAndATableMetTwiceOffThePathIsKept) {
    lua->loadString("local t = {} for i = 1, 600 do t = {t} end return t");
    lua->call(0, 1);
    const kestrel::Value deep = LuaGameModelModule::ExtractData(*lua, -1);
    lua->setTop(0);
    int levels = 0;
    for (kestrel::Value v = deep; v.isRecord(); v = *v.asRecord()->find("1"))
        ++levels;
    EXPECT_EQ(levels, kestrel::LuaState::MaxConversionDepth);
    EXPECT_EQ(errors(), std::vector<std::string>{
                            "invalid type found inside player data: table nested deeper than "
                            "512 levels"});

    log.lines.clear();
    EXPECT_EQ(extract("(function() local s = {x = 1}; return {a = s, b = s} end)()"),
              R"({"a":{"x":1},"b":{"x":1}})");
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace match3
