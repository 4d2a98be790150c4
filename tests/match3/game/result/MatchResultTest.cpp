// The result records, the scripts' result handler and the wait for a match's level data.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lua/LuaContext.h"
#include "match3/game/lua/LuaGameModule.h"
#include "match3/game/result/GameResultData.h"
#include "match3/game/result/LuaGameResultHandler.h"
#include "match3/game/result/LuaGameResultModule.h"
#include "match3/game/result/LuaMatchResolverResumer.h"
#include "match3/game/result/MatchResultCalculator.h"
#include "match3/level/Level.h"
#include "support/LogCapture.h"
#include "utils/ByteArray.h"

namespace match3 {
namespace {

using Side = MatchResultCalculator::Side;

struct VersusCase {
    const char* name;
    Side player;
    Side opponent;
    const char* winner;
    bool completed;
    bool shortGame;
};

TEST(MatchResult, VersusRecords) {
    // Side: score, turn, moves left, ended, goal reached, target.
    const VersusCase cases[] = {
        {"equal scores, both ended", {500, 12, 8, true}, {500, 20, 0, true}, "draw", true, false},
        {"player ahead", {700, 20, 0, true}, {500, 20, 0, true}, "player", true, false},
        {"opponent ahead", {300, 20, 0, true}, {500, 20, 0, true}, "opponent", true, false},
        {"opponent still playing",
         {900, 20, 0, true},
         {100, 4, 16, false},
         "opponent",
         false,
         false},
        {"turn 11 with 9 left is short",
         {100, 11, 9, true},
         {0, 20, 0, true},
         "player",
         true,
         true},
        {"turn 12 with 8 left is not", {100, 12, 8, true}, {0, 20, 0, true}, "player", true, false},
        {"turn 5 with 4 left is short", {100, 5, 4, true}, {0, 20, 0, true}, "player", true, true},
        {"player not ended, opponent ended",
         {100, 5, 15, false},
         {0, 20, 0, true},
         "player",
         false,
         true},
    };
    for (const VersusCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameResultPVPData result;
        MatchResultCalculator::Versus(result, c.player, c.opponent);
        EXPECT_EQ(result.winner, c.winner);
        EXPECT_EQ(result.completed, c.completed);
        EXPECT_EQ(result.short_game, c.shortGame);
        EXPECT_EQ(result.mine_score, c.player.score);
        EXPECT_EQ(result.their_score, c.opponent.score);
    }
}

TEST(MatchResult, SingleRecords) {
    struct Case {
        const char* name;
        Side player;
        bool completed;
        bool finished;
    } const cases[] = {
        {"goal reached before the field ends", {1200, 7, 13, false, true, 30}, true, true},
        {"ended without the goal", {400, 20, 0, true, false, 30}, true, false},
        {"still playing", {400, 3, 17, false, false, 30}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameResultPVEData result;
        MatchResultCalculator::Single(result, c.player);
        EXPECT_EQ(result.completed, c.completed);
        EXPECT_EQ(result.level_finished, c.finished);
        EXPECT_EQ(result.score, c.player.score);
        EXPECT_EQ(result.turn, c.player.turn);
        EXPECT_EQ(result.turnsLeft, c.player.movesLeft);
        EXPECT_EQ(result.target_score, 30);
    }
}

// The scripts' function notes each call in the global list "events" as "event:field".
class ResultHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        lua.openLibs();
        LuaGameModule::RegisterResultTypes(lua);
        run("events = {} "
            "function onResult(event, record) "
            "  events[#events + 1] = event .. ':' .. "
            "    (record and (record.getWinner and record:getWinner() or "
            "                 tostring(record:getScore())) or 'nil') end "
            "function failing() error('broken result') end");
    }
    void run(const std::string& source) {
        lua.loadString(source);
        lua.call(0, 0);
    }
    std::unique_ptr<LuaGameResultHandler> handler(const char* global) {
        lua.getGlobal(global);
        auto made = std::make_unique<LuaGameResultHandler>(lua, -1);
        lua.pop(1);
        return made;
    }
    std::vector<std::string> events() {
        std::vector<std::string> out;
        lua.loadString("return table.concat(events, ' ')");
        lua.call(0, 1);
        std::string all = lua.toString(-1).value_or("");
        lua.pop(1);
        return all.empty() ? out : std::vector<std::string>{all};
    }

    kestrel::LuaContext lua{"test"};
};

TEST_F(ResultHandlerTest, ReadyToFinishKeepsTheFunctionAndTheEndReleasesIt) {
    struct Case {
        const char* name;
        void (*end)(LuaGameResultHandler&);
        const char* expected;
    } const cases[] = {
        {"finished single",
         [](LuaGameResultHandler& h) {
             GameResultPVEData r;
             r.score = 1200;
             h.onMatchFinishedPVE(r);
         },
         "ready_to_finish:nil finished:1200"},
        {"finished versus",
         [](LuaGameResultHandler& h) {
             GameResultPVPData r;
             r.winner = GameResultPVPData::WinnerPlayer;
             h.onMatchFinishedPVP(r);
         },
         "ready_to_finish:nil finished:player"},
        {"yielded", [](LuaGameResultHandler& h) { h.onMatchYielded(); },
         "ready_to_finish:nil yielded:nil"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run("events = {}");
        auto h = handler("onResult");
        h->onReadyToFinish();
        EXPECT_TRUE(h->holdsFunction());
        c.end(*h);
        EXPECT_FALSE(h->holdsFunction());
        // Nothing more reaches the scripts.
        h->onReadyToFinish();
        h->onMatchYielded();
        EXPECT_EQ(events(), std::vector<std::string>{c.expected});
    }
}

TEST_F(ResultHandlerTest, AnErroringFunctionIsLoggedAndTheHandlerGoesOn) {
    testing_support::LogCapture log;
    auto h = handler("failing");
    h->onReadyToFinish();
    EXPECT_TRUE(h->holdsFunction());
    h->onMatchYielded();
    EXPECT_FALSE(h->holdsFunction());
    const auto errors = log.at("error");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].sender, "lua");
    EXPECT_EQ(errors[0].text.rfind("Lua error in Game Match result handler:\n", 0), 0u)
        << errors[0].text;
    EXPECT_NE(errors[0].text.find("broken result"), std::string::npos);
}

TEST_F(ResultHandlerTest, ANilHandlerCallsNothing) {
    auto h = handler("nothing_here");
    EXPECT_FALSE(h->holdsFunction());
    h->onReadyToFinish();
    h->onMatchFinishedPVE(GameResultPVEData());
    EXPECT_TRUE(events().empty());
}

TEST_F(ResultHandlerTest, TheModuleIsAnEmptyTable) {
    LuaGameResultModule module;
    ASSERT_EQ(module.load(lua), 1);
    ASSERT_TRUE(lua.isTable(-1));
    lua.pushNil();
    EXPECT_FALSE(lua.next(-2));
    lua.pop(1);
}

kestrel::ByteArray Bytes(const std::string& text) {
    kestrel::ByteArray bytes;
    bytes.writeUTFBytes(text);
    return bytes;
}

kestrel::ByteArray DemoLevel() {
    std::ifstream in(std::string(GEMVALE_TEST_DATA) + "/../../data/levels/demo.match3",
                     std::ios::binary);
    return Bytes(std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST(LevelResumer, ReadyOnlyForDataThatParses) {
    const auto asked = std::make_shared<LevelReference>("level-7", "abc");
    const auto resolved = std::make_shared<LevelReference>("level-7", "def");
    struct Case {
        const char* name;
        std::optional<kestrel::ByteArray> data;
        bool ready;
        const char* log;
    };
    const std::string demo = DemoLevel().toString();
    ASSERT_FALSE(demo.empty());
    const Case cases[] = {
        {"no data", std::nullopt, false, "No level data for level-7#abc"},
        {"empty data", kestrel::ByteArray(), false, "No level data for level-7#abc"},
        {"not a level", Bytes("not a level"), false, "Can't parse level data for level-7#abc"},
        // Cut inside the document: the parser has begun filling the level.
        {"cut short", Bytes(demo.substr(0, demo.size() / 2)), false,
         "Can't parse level data for level-7#abc"},
        {"the demo level", DemoLevel(), true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        Match3Level level;
        level.reference = asked;
        LuaMatchResolverResumer resumer(level);
        EXPECT_EQ(resumer.describe(), "awaiting to resolve match level abc");
        resumer.onDataReady(c.data, resolved);
        EXPECT_TRUE(resumer.called());
        EXPECT_EQ(resumer.ready(), c.ready);
        const auto errors = log.at("error");
        if (c.log) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].sender, "level-resolver");
            // The parse error follows as data.
            EXPECT_EQ(errors[0].text.rfind(c.log, 0), 0u) << errors[0].text;
            // The match level is as it was: no document, the reference asked for.
            EXPECT_EQ(level.level, nullptr);
            EXPECT_EQ(level.reference, asked);
        } else {
            EXPECT_TRUE(errors.empty());
            ASSERT_NE(level.level, nullptr);
            EXPECT_EQ(level.reference, resolved);
        }
    }
}

}  // namespace
}  // namespace match3
