#include "match3/game/screen/BoostersPanelProxy.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lua/LuaContext.h"
#include "lua/LuaReference.h"
#include "match3/game/ScriptTableTest.h"
#include "shell/display/LuaDisplayTypes.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

class BoostersPanelProxyTest : public testsupport::ScriptTableTest {
protected:
    void SetUp() override {
        ScriptTableTest::SetUp();
        button = globalObject("button");
    }

    kestrel::DisplayObjectRef button;
};

TEST_F(BoostersPanelProxyTest, SelectingPassesTheIdAndAnswersOnlyADisplayObject) {
    const struct {
        const char* booster;
        const char* answer;  // the body of "select_booster" after noting its arguments
        const char* call;
        bool button;
        const char* error;  // the start of the logged error, if any
    } cases[] = {
        {"hammer", "return button", "1 hammer", true, nullptr},
        // Empty: the selection was cleared.
        {"", "return button", "1 nil", true, nullptr},
        {"frog_line", "return button, 12", "1 frog_line", true, nullptr},
        {"wand", "return 12", "1 wand", false, nullptr},
        {"wand", "return 'button'", "1 wand", false, nullptr},
        {"wand", "return { getDisplayObject = function() return button end }", "1 wand", false,
         nullptr},
        {"wand", "", "1 wand", false, nullptr},
        {"wand", "error('boom')", "1 wand", false, "Lua error in select_booster:\n"},
    };
    for (const auto& c : cases) {
        log.lines.clear();
        lua->createTable();
        lua->setGlobal("calls");
        BoostersPanelProxy panel(
            table(std::string("return { select_booster = function(...) calls[#calls + 1] = "
                              "select('#', ...) .. ' ' .. tostring((...)) ") +
                  c.answer + " end }"));
        const int top = lua->getTop();
        EXPECT_EQ(panel.selectBooster(c.booster), c.button ? button.get() : nullptr) << c.answer;
        EXPECT_EQ(calls(), std::vector<std::string>{c.call}) << c.answer;
        EXPECT_EQ(lua->getTop(), top) << c.answer;
        const auto errors = log.at("error");
        ASSERT_EQ(errors.size(), c.error ? 1u : 0u) << c.answer;
        if (c.error) {
            EXPECT_EQ(errors[0].text.rfind(c.error, 0), 0u) << errors[0].text;
        }
    }
}

TEST_F(BoostersPanelProxyTest, SpendingPassesTheId) {
    BoostersPanelProxy panel(table(
        "calls = {} return { spend_booster = function(...) calls[#calls + 1] = select('#', ...) "
        ".. ' ' .. tostring((...)) end }"));
    panel.spendBooster("shuffle");
    panel.spendBooster("mallet");
    EXPECT_EQ(calls(), (std::vector<std::string>{"1 shuffle", "1 mallet"}));
    EXPECT_TRUE(log.at("error").empty());
}

TEST_F(BoostersPanelProxyTest, AMissingFunctionIsLoggedWithItsLabel) {
    BoostersPanelProxy panel(table("return {}"));
    const int top = lua->getTop();
    EXPECT_EQ(panel.selectBooster("hammer"), nullptr);
    panel.spendBooster("hammer");
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 2u);
    const char* labels[] = {"select_booster", "spend_booster"};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(errors[i].sender, "lua");
        EXPECT_EQ(errors[i].text.rfind(std::string("Lua error in ") + labels[i] + ":\n", 0), 0u)
            << errors[i].text;
        EXPECT_NE(errors[i].text.find("attempt to call a nil value"), std::string::npos);
    }
    EXPECT_EQ(lua->getTop(), top);
}

TEST_F(BoostersPanelProxyTest, TheTableGoesAtOnceAndTheFunctionsWithDispose) {
    auto ref = table(
        "weak = setmetatable({}, { __mode = 'k' }) "
        "local t = { select_booster = function() return button end, spend_booster = function() "
        "end } weak[t.select_booster] = 1 weak[t.spend_booster] = 2 weak[t] = 3 return t");
    constexpr const char* Left =
        "collectgarbage() collectgarbage() local n = 0 for _, v in pairs(weak) do n = n + v end "
        "return n";
    BoostersPanelProxy panel(ref);
    EXPECT_EQ(eval(Left), "3") << "both functions, not the table";
    panel.dispose();
    EXPECT_EQ(eval(Left), "0");
    EXPECT_EQ(panel.selectBooster("hammer"), nullptr);
    panel.spendBooster("hammer");
    EXPECT_TRUE(log.at("error").empty());
}

TEST_F(BoostersPanelProxyTest, NeedsATable) {
    EXPECT_THROW(BoostersPanelProxy(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace match3
