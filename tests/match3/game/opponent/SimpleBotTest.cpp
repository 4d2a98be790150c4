// The simple bot's pacing on the demo level against the person's field, with the platform's
// random source scripted (every draw 0.5, so each rolled multiplier is 0.5).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/DeveloperData.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/game/opponent/SimpleBot.h"
#include "match3/game/screen/MatchRig.h"
#include "support/SequenceRandom.h"

namespace match3::testsupport {
namespace {

class SimpleBotTest : public testing::Test {
protected:
    SimpleBotTest() : random_(std::vector<double>(600, 0.5)) {
        rig.play(rig.level());
        settle();
    }
    GameField& mine() { return rig.mine->presenter(); }
    GameField& theirs() { return rig.theirs->presenter(); }
    void settle() {
        ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
    }
    // Calls of update with dt until the bot's engine begins a turn; -1 when it has not after
    // `limit` calls.
    int callsUntilMove(BaseBot& bot, double dt, bool accelerated = false, int limit = 100) {
        const int32_t turn = theirs().engine->turn();
        for (int i = 1; i <= limit; ++i) {
            bot.update(dt, accelerated);
            if (theirs().engine->turn() != turn)
                return i;
        }
        return -1;
    }

    kestrel::testing::SequenceRandom random_;
    MatchRig rig{true};
};

TEST_F(SimpleBotTest, WaitsForTheOpponentsFirstMoveUnlessAccelerated) {
    SimpleBot bot(&theirs(), &mine(), 1.0);
    EXPECT_DOUBLE_EQ(bot.timeMultiplier(), 0.5);
    EXPECT_EQ(callsUntilMove(bot, 0.5), -1);
    EXPECT_EQ(bot.time(), 0);
    // A negative average is always accelerated: it moves at the first call.
    SimpleBot fast(&theirs(), &mine(), -1.0);
    EXPECT_EQ(callsUntilMove(fast, 0.01), 1);
}

TEST_F(SimpleBotTest, ThinkTimesFollowTheLead) {
    ASSERT_TRUE(rig.bestMove(mine()));
    settle();
    // time grows by dt / 1.15; the threshold is the range's middle (multiplier 0.5).
    struct Case {
        const char* name;
        double avg;
        double dt;
        int calls;
    } const cases[] = {
        // Behind by one: 0 to 0.5 s whatever the average: threshold 0.25, 0.1 / 1.15 a call.
        {"behind, average 10", 10, 0.1, 3},
        {"behind, average 0", 0, 0.1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimpleBot bot(&theirs(), &mine(), c.avg);
        EXPECT_EQ(callsUntilMove(bot, c.dt), c.calls);
        EXPECT_EQ(bot.time(), 0);
        settle();
        // Level now: 0 to 2 × average; threshold = average, 0.3 / 1.15 a call.
        const int level = callsUntilMove(bot, 0.3, false, 1000);
        EXPECT_EQ(level, c.avg == 0 ? 1 : 39);
        settle();
        // Ahead by one with the person still: 0 to 4 × average, threshold 2 × average.
        const int ahead = callsUntilMove(bot, 0.3, false, 1000);
        EXPECT_EQ(ahead, c.avg == 0 ? 1 : 77);
        settle();
        // Back to the person's level for the next case.
        ASSERT_TRUE(rig.bestMove(mine()));
        settle();
        ASSERT_TRUE(rig.bestMove(mine()));
        settle();
        ASSERT_TRUE(rig.bestMove(mine()));
        settle();
    }
}

TEST_F(SimpleBotTest, TwoMovesLeftThinkTwiceAsFast) {
    ASSERT_TRUE(rig.bestMove(mine()));
    settle();
    SimpleBot bot(&theirs(), &mine(), 1.0);
    ASSERT_EQ(callsUntilMove(bot, 0.1), 3);
    settle();
    theirs().engine->movesLeft = 2;
    // Level, threshold 1 s: 0.2 / 1.15 a call.
    EXPECT_EQ(callsUntilMove(bot, 0.1), 6);
}

TEST_F(SimpleBotTest, WaitsForTheOpponentsCascadeUpTo2Point2TimesItsThreshold) {
    ASSERT_TRUE(rig.bestMove(mine()));
    settle();
    SimpleBot bot(&theirs(), &mine(), 1.0);
    ASSERT_EQ(callsUntilMove(bot, 0.1), 3);
    settle();
    // The person's turn runs (never stepped): level, threshold 1 s; 2.2 s needed.
    ASSERT_TRUE(rig.bestMove(mine()));
    ASSERT_TRUE(mine().isTurnInProgress());
    // Behind by one now: threshold 0.25, 2.2 × is 0.55 s, 0.1 / 1.15 a call.
    EXPECT_EQ(callsUntilMove(bot, 0.1), 7);
}

TEST_F(SimpleBotTest, ThreeTurnsBehindMovesThroughACascade) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(rig.bestMove(mine()));
        settle();
    }
    ASSERT_TRUE(rig.bestMove(mine()));
    ASSERT_TRUE(mine().isTurnInProgress());
    SimpleBot bot(&theirs(), &mine(), 1.0);
    // Four behind: 0.25 s threshold, reached at the third call.
    EXPECT_EQ(callsUntilMove(bot, 0.1), 3);
}

TEST_F(SimpleBotTest, TheFieldDrivesTheBotToTheEnd) {
    SimpleBot bot(&theirs(), &mine(), -1.0);
    theirs().setBot(&bot);
    ASSERT_TRUE(rig.stepUntil([&] { return theirs().isEnded(); }));
    EXPECT_GT(theirs().engine->turn(), 0);
    theirs().setBot(nullptr);
}

// With a move target, the chosen move goes there and the own engine does not start a turn
// (the board unchanged, the next call chooses the same swap); without one, the move starts it.
TEST_F(SimpleBotTest, AMoveTargetTakesTheMoveInsteadOfTheEngine) {
    SimpleBot bot(&theirs(), &mine(), 1.0);
    std::vector<std::string> handed;
    bot.setMoveTarget([&](EngineMove& move) {
        const auto* swap = dynamic_cast<const InteractMoveSwap*>(&move);
        ASSERT_NE(swap, nullptr);
        handed.push_back(std::to_string(swap->fromRow) + " " + std::to_string(swap->fromColumn) +
                         " " + std::to_string(swap->toRow) + " " + std::to_string(swap->toColumn));
    });
    const int32_t turn = theirs().engine->turn();
    ASSERT_TRUE(bot.move());
    ASSERT_TRUE(bot.move());
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0], handed[1]);
    EXPECT_EQ(theirs().engine->turn(), turn);
    EXPECT_FALSE(theirs().isTurnInProgress());

    bot.setMoveTarget({});
    ASSERT_TRUE(bot.move());
    EXPECT_EQ(handed.size(), 2u);
    EXPECT_EQ(theirs().engine->turn(), turn + 1);
}

#if defined(GEMVALE_DEVELOPER)
// "nobot" stops a paced bot from its reset on: it never moves, accelerated or not.
TEST_F(SimpleBotTest, NoBotKeepsTheBotStill) {
    ASSERT_TRUE(rig.bestMove(mine()));
    settle();
    kestrel::DeveloperData::Instance().write("nobot", true);
    SimpleBot bot(&theirs(), &mine(), 1.0);
    kestrel::DeveloperData::Instance().write("nobot", nullptr);
    EXPECT_EQ(callsUntilMove(bot, 0.5), -1);
    EXPECT_EQ(callsUntilMove(bot, 0.5, true), -1);
    // Unset, the next reset lets it move.
    bot.reset();
    EXPECT_EQ(callsUntilMove(bot, 0.5, true), 1);
}
#endif

}  // namespace
}  // namespace match3::testsupport
