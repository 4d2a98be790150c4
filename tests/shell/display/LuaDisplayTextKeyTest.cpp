/*
 * Checks how text set from Lua is looked up, parsed as markup or shown literally, by setting it on
 * one text object and reading back what it shows. A small table with a single key, loaded into the
 * shared text manager, serves all the cases.
 */
#include <gtest/gtest.h>

#include "shell/display/DisplayLuaTestSupport.h"
#include "text/TextManager.h"

namespace kestrel {
namespace {

class LuaDisplayTextKeyTest : public displaytest::DisplayLuaTest {
protected:
    void SetUp() override {
        // The base comes first because the script at the end needs its Lua context.
        DisplayLuaTest::SetUp();
        texts.addLocalization("en-US", Locale::Get("en-US"));
        ByteArray table = ByteArray::fromString(
            "id,en-US\n"
            "greet,Hi <b>#name</b>!\n");
        texts.parseCSV(table);
        texts.select("en-US");
        run("t = display.CreateText(display.CreateTextStyle({}), 200, 40)");
    }
    void TearDown() override {
        DisplayLuaTest::TearDown();
        // The manager is one instance for the process, so its table and selected language are
        // cleared for the tests that follow.
        texts.reset();
    }
    std::string shown(const std::string& statements) {
        run(statements);
        return eval("return t:getText()").asString();
    }

    TextManager& texts = TextManager::Instance();
};

TEST_F(LuaDisplayTextKeyTest, AKeyBehindAHashIsLocalisedMarkupAndItsVariablesShowAsWritten) {
    // Only a leading '#' triggers a lookup. Table text is parsed as markup by both setters, while
    // plain strings are parsed only by setHTMLText. A variable without a value shows as ?name?, an
    // unknown key as %missing%.
    const struct {
        const char* statements;
        const char* shown;
    } cases[] = {
        {"t:setText('#greet', {name = 'Ann'})", "Hi Ann!"},
        {"t:setText('greet', {name = 'Ann'})", "greet"},
        {"t:setText('<b>plain</b>')", "<b>plain</b>"},
        {"t:setHTMLText('<b>bold</b>')", "bold"},
        {"t:setHTMLText('#greet', {name = 'Bo'})", "Hi Bo!"},
        // A player's name holding markup is shown literally, entities included.
        {"t:setText('#greet', {name = '<b>x</b> &amp;'})", "Hi <b>x</b> &amp;!"},
        {"t:setHTMLText('#greet', {name = '<font size=\"90\">'})", "Hi <font size=\"90\">!"},
        {"t:setText('#greet')", "Hi ?name?!"},
        {"t:setText('#missing')", "%missing%"},
        {"t:setText(nil)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shown(c.statements), c.shown) << c.statements;
}

TEST_F(LuaDisplayTextKeyTest, ANilInitialTextMakesAnEmptyText) {
    EXPECT_EQ(eval("return t:getText()"), Value(""));
    EXPECT_EQ(eval("return display.CreateText(display.CreateTextStyle({}), 9, 9, 'x'):getText()"),
              Value("x"));
}

}  // namespace
}  // namespace kestrel
