// The opponent's side controllers applied by playMatch: a versus match on the demo level
// against each of them ends with a versus result.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/game/opponent/Match3Controllers.h"
#include "match3/game/screen/MatchRig.h"
#include "match3/replay/GameReplay.h"
#include "support/SequenceRandom.h"

namespace match3::testsupport {
namespace {

// Checks that opponent controllers refuse unknown texts when built, then plays a match against
// each kind. playMatch gets both sides and a result handler that fills rig.results, and startPlay
// sets the match going. The player makes best moves while the opponent runs at its own pace, until
// a result appears.
TEST(Match3Controllers, UnknownModesAndDifficultiesAreRefused) {
    struct Case {
        const char* what;
        void (*make)();
    } const cases[] = {
        {"invalid replay bot mode", [] { ReplayBotController(nullptr, 1, "watch"); }},
        {"invalid bot difficulty",
         [] { DecisionTreeController(nullptr, "t", "medium", false, 1); }},
    };
    for (const Case& c : cases) {
        try {
            c.make();
            ADD_FAILURE() << c.what;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.what);
        }
    }
}

TEST(Match3Controllers, AVersusMatchAgainstEachOpponentEnds) {
    kestrel::testing::SequenceRandom random(std::vector<double>(60000, 0.5));
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        MatchRig rig(true);
        std::unique_ptr<Match3Controller> opponent;
        // The replay opponent gets an empty recording, yet it must still make moves to pass the
        // turn check below.
        if (kind == 0)
            opponent = std::make_unique<SimpleBotController>(-1.0);
        else if (kind == 1)
            opponent = std::make_unique<ReplayBotController>(std::make_shared<GameReplay>(), -1.0,
                                                             "play_replay");
        else
            opponent = std::make_unique<DecisionTreeController>(nullptr, "t", "hard", false, -1.0);
        GameScreenController::Side me;
        me.controller = &rig.interactive;
        GameScreenController::Side them;
        them.controller = opponent.get();
        rig.controller.playMatch(rig.level(), EnginePresetRegistry::Default(), false, "",
                                 std::move(me), std::move(them),
                                 std::make_unique<RecordingResultHandler>(rig.results));
        rig.controller.startPlay();
        EXPECT_FALSE(rig.theirs->presenter().isInteractive());
        GameField& mine = rig.mine->presenter();
        // Only the player's field is awaited. The end is tested again after stepping, since the
        // game can end during it.
        for (int i = 0; i < 200 && !mine.isEnded(); ++i) {
            ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(mine); }));
            if (!mine.isEnded()) {
                ASSERT_TRUE(rig.bestMove(mine));
            }
        }
        // The decision tree without a file waits for ever: the player ends the match.
        if (kind == 2)
            rig.controller.leave();
        ASSERT_TRUE(rig.stepUntil([&] { return !rig.results.empty(); }, 20000));
        // Searching backwards from position 0 can match only there, so this is a prefix test.
        EXPECT_EQ(rig.results[0].rfind("finished versus", 0), 0u) << rig.results[0];
        // For the decision tree 0 turns are enough (0 > -1); the other two must have moved at
        // least once.
        EXPECT_GT(rig.theirs->presenter().engine->turn(), kind == 2 ? -1 : 0);
        // The opponent is declared after the rig and so destroyed first; the field must let go of
        // its bot before that.
        rig.theirs->presenter().setBot(nullptr);
    }
}

}  // namespace
}  // namespace match3::testsupport
