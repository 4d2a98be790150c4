// Whole matches on the demo level, run twice: a single-player match with one undo, then
// versus matches against the simple bot and against a replay bot of the first match. Both
// runs give the same results and the same submitted replays.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lua/LuaContext.h"
#include "match3/engine/Match3Engine.h"
#include "match3/game/opponent/ReplayBots.h"
#include "match3/game/screen/MatchRig.h"
#include "match3/game/screen/ReplaySubmit.h"
#include "match3/replay/GameReplay.h"
#include "support/SequenceRandom.h"

namespace match3::testsupport {
namespace {

void PlayOut(MatchRig& rig, GameField& field, int undoAt = -1) {
    for (int moves = 0; moves < 200 && !field.isEnded(); ++moves) {
        ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
        if (field.isEnded())
            return;
        ASSERT_TRUE(rig.bestMove(field));
        if (moves == undoAt) {
            ASSERT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
            const int32_t turn = field.engine->turn();
            rig.controller.undo();
            ASSERT_EQ(field.engine->turn(), turn - 1);
        }
    }
}

struct Played {
    std::vector<std::string> lines;
    std::vector<std::string> replays;
};

Played PlayAll() {
    Played run;
    kestrel::testing::SequenceRandom random(std::vector<double>(60000, 0.5));
    ReplaySubmit submit;
    std::shared_ptr<GameReplay> first;
    {
        kestrel::LuaContext lua("test");
        lua.openLibs();
        lua.loadString(
            "function HasUndo() return true end function GetUndoCount() return 1 end "
            "function SpendUndo() return 'stock' end");
        lua.call(0, 0);
        MatchRig rig(false, &lua, &submit);
        rig.play(rig.level());
        PlayOut(rig, rig.mine->presenter(), 2);
        first =
            std::shared_ptr<GameReplay>(GameReplay::FromBase64(rig.controller.encodeMyReplay()));
        run.lines.insert(run.lines.end(), rig.results.begin(), rig.results.end());
    }
    for (int opponent = 0; opponent < 2; ++opponent) {
        MatchRig rig(true, nullptr, &submit);
        rig.play(rig.level());
        GameField& theirs = rig.theirs->presenter();
        std::unique_ptr<BaseBot> bot;
        if (opponent == 0) {
            bot = std::make_unique<SimpleBot>(&theirs, &rig.mine->presenter(), 0.5);
        } else {
            auto replay =
                std::make_unique<ReplayBot>(nullptr, &theirs, &rig.mine->presenter(), 0.5);
            replay->setReplay(first);
            bot = std::move(replay);
        }
        theirs.setBot(bot.get());
        PlayOut(rig, rig.mine->presenter());
        EXPECT_TRUE(rig.stepUntil([&] { return theirs.isEnded(); }));
        theirs.setBot(nullptr);
        run.lines.insert(run.lines.end(), rig.results.begin(), rig.results.end());
        run.lines.push_back("their score " + std::to_string(theirs.engine->score()));
    }
    for (const auto& kept : submit.submitted)
        run.replays.push_back(kept.replay->toBase64());
    return run;
}

TEST(WholeMatch, TheSameMatchesGiveTheSameResultsAndReplays) {
    const Played a = PlayAll();
    const Played b = PlayAll();
    ASSERT_EQ(a.lines.size(), 5u);
    EXPECT_EQ(a.lines[0].rfind("finished single", 0), 0u);
    EXPECT_EQ(a.lines[1].rfind("finished versus", 0), 0u);
    EXPECT_EQ(a.lines[3].rfind("finished versus", 0), 0u);
    EXPECT_EQ(a.replays.size(), 3u);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.replays, b.replays);
}

}  // namespace
}  // namespace match3::testsupport
