/*
 * Checks the bar that forwards scores to the functions of a Lua table. Each test builds a table
 * from a short script and wraps it in a bar, then looks at the calls the script noted or at the
 * log. The bar reads its pickup target once, on construction, and a target of the wrong type
 * throws there. A script that fails later, when a score is passed, is only logged. After dispose
 * the bar no longer reaches the table.
 */
#include "match3/game/widget/PlayerScoreBar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lua/LuaContext.h"
#include "lua/LuaError.h"
#include "lua/LuaReference.h"
#include "match3/game/ScriptTableTest.h"
#include "shell/display/LuaDisplayTypes.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"

namespace match3 {
namespace {

// A bar table of the scripts: each call noted in the global list `calls`.
constexpr const char* BarSource = R"(
calls = {}
return {
    pickupTarget = target,
    add_score = function(score, extra) calls[#calls + 1] = "add " .. score .. " " .. tostring(extra) end,
    reset_score = function(score) calls[#calls + 1] = "reset " .. score end,
}
)";

class PlayerScoreBarTest : public testsupport::ScriptTableTest {
protected:
    // The base set-up comes first. The node fetched afterwards is the global `target` that
    // BarSource hands over as its pickupTarget.
    void SetUp() override {
        ScriptTableTest::SetUp();
        target = globalObject("target");
    }

    kestrel::DisplayObjectRef target;
};

TEST_F(PlayerScoreBarTest, PassesEachScoreAloneInTheOrderItArrives) {
    PlayerScoreBar bar(table(BarSource));
    // The script prints its second argument with tostring, so "nil" in the results shows that the
    // score was passed alone. A null first argument is accepted.
    bar.addScoreFromPickup(nullptr, 50);
    bar.addScoreFromPickup(nullptr, 30);
    bar.reset(1200);
    bar.addScore(7);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"add 50 nil", "add 30 nil", "reset 1200", "add 7 nil"}));
}

TEST_F(PlayerScoreBarTest, ThePickupTargetIsTheNodeReadWhenTheBarWasMade) {
    auto ref = table(BarSource);
    PlayerScoreBar bar(ref);
    EXPECT_EQ(bar.getPickupTarget(), target.get());
    kestrel::DisplayObjectRef later = kestrel::DisplayObject::Make();
    kestrel::LuaDisplayTypes::Push(*lua, later.get());
    lua->setGlobal("later");
    // With the table pushed first and the node above it, the table sits at -2 for setField, which
    // takes the node off. The pop then removes the table and leaves the stack as it was.
    ref->push(*lua);
    lua->getGlobal("later");
    lua->setField(-2, "pickupTarget");
    lua->pop();
    EXPECT_EQ(bar.getPickupTarget(), target.get());
}

TEST_F(PlayerScoreBarTest, WithoutAPickupTargetTheBarHasNoNodeToFlyTo) {
    PlayerScoreBar bar(table("return { add_score = function() end }"));
    EXPECT_EQ(bar.getPickupTarget(), nullptr);
}

TEST_F(PlayerScoreBarTest, APickupTargetOfAnotherTypeIsRefused) {
    // ADD_FAILURE lets the loop go on, so all three values are tried even if one is accepted. The
    // rfind from position 0 tests for a prefix, leaving the rest of the message open.
    for (const char* value : {"12", "{}", "'node'"}) {
        try {
            PlayerScoreBar bar(table(std::string("return { pickupTarget = ") + value + " }"));
            ADD_FAILURE() << value;
        } catch (const kestrel::LuaError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(
                          "expected value of type kestrel::DisplayObject but got ", 0),
                      0u)
                << e.what();
        }
    }
}

TEST_F(PlayerScoreBarTest, AFailingOrMissingFunctionIsLoggedWithItsContextAndGoesNoFurther) {
    const struct {
        const char* source;
        bool add;
        const char* context;
    } cases[] = {
        {"return { add_score = function() error('boom') end }", true, "add score to progress bar"},
        {"return {}", true, "add score to progress bar"},
        {"return { reset_score = function() error('boom') end }", false,
         "reset score on progress bar"},
        {"return {}", false, "reset score on progress bar"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that the count of one error belongs to this bar and this call.
        log.lines.clear();
        PlayerScoreBar bar(table(c.source));
        // A failing call must leave nothing on the Lua stack, neither the error value nor the
        // table.
        const int top = lua->getTop();
        if (c.add)
            bar.addScore(5);
        else
            bar.resetScore(5);
        ASSERT_EQ(log.at("error").size(), 1u) << c.source;
        EXPECT_EQ(
            log.at("error")[0].text.rfind(std::string("Lua error in ") + c.context + ":\n", 0), 0u)
            << log.at("error")[0].text;
        EXPECT_EQ(lua->getTop(), top);
    }
}

TEST_F(PlayerScoreBarTest, ADisposedBarReachesNoScript) {
    PlayerScoreBar bar(table(BarSource));
    bar.dispose();
    bar.addScore(5);
    bar.resetScore(5);
    // The table still has working functions here, so the empty list is due to the disposal alone.
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(bar.getPickupTarget(), nullptr);
}

}  // namespace
}  // namespace match3
