// A game's record played back on a second field through submitCommand: the second field
// records the same commands (the same replay bytes) and ends with the same score.
#include <gtest/gtest.h>

#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/interaction/MoveReports.h"
#include "match3/game/field/record/GamePlayRecord.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/replay/GameReplay.h"
#include "match3/replay/ReplayCommand.h"
#include "support/FieldHarness.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

constexpr const char* Demo = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";
constexpr int32_t Seed = 2;
constexpr int32_t Turns = 8;

// An ended game counts as waiting too, so stepUntil can stop on a field that takes no more moves;
// callers check isEnded() separately.
bool Waits(GameField& field) {
    return field.state() == GameField::StateReadyForMove || field.isEnded();
}

TEST(GameFieldReplayTest, AReplayThroughSubmitCommandRecordsTheSameCommandsOnASecondField) {
    FieldHarness first;
    first.start();
    first.loadGame(Demo, Seed, FieldHarness::ConstantsFile);
    ASSERT_TRUE(first.stepUntil([&] { return Waits(first.field()); }));
    // Turns is only an upper limit: a game that ends sooner leaves the loop early, and the replay
    // is compared over the moves made so far.
    for (int32_t turn = 0; turn < Turns && !first.field().isEnded(); ++turn) {
        ASSERT_TRUE(first.submitBestMove());
        ASSERT_TRUE(first.stepUntil([&] { return Waits(first.field()); }));
    }
    GameReplay played;
    first.field().record.fillReplay(played);
    // Guards against a vacuous pass: with an empty record the loop below would submit nothing and
    // two empty replays could still match.
    ASSERT_GE(played.commands.size(), 2u);

    FieldHarness second;
    second.start();
    // Level, seed and constants repeat the first load, so both games start from the same inputs
    // and differ only in how moves arrive.
    second.loadGame(Demo, Seed, FieldHarness::ConstantsFile);
    for (const ReplayCommandPtr& command : played.commands) {
        ASSERT_TRUE(second.stepUntil([&] { return Waits(second.field()); }));
        ASSERT_FALSE(second.field().isEnded());
        ASSERT_TRUE(second.field().handlers().moves().submitCommand(*command)) << command->id();
    }
    // The loop waits before each command, not after it, so the last one still has to play out
    // before the totals are compared.
    ASSERT_TRUE(second.stepUntil([&] { return Waits(second.field()); }));

    GameReplay replayed;
    second.field().record.fillReplay(replayed);
    EXPECT_EQ(replayed.toBase64(), played.toBase64());
    EXPECT_EQ(second.engine().score(), first.engine().score());
    EXPECT_EQ(second.engine().movesLeft, first.engine().movesLeft);
    EXPECT_EQ(second.engine().turn(), first.engine().turn());
}

}  // namespace
}  // namespace match3
