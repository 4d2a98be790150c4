// The replay bot and the playback bot on the demo level: the opponent replays the player's
// recorded game of the same level and seed, and leaves the recording for the simple bot at
// its end, on a refused command and on a missing or unsafe file.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/WindowResizer.h"
#include "config/DeveloperData.h"
#include "lua/LuaTestSupport.h"
#include "match3/engine/Match3Engine.h"
#include "match3/game/opponent/ReplayBots.h"
#include "match3/game/screen/MatchRig.h"
#include "match3/replay/GameReplay.h"
#include "platform/headless/MemoryClipboard.h"
#include "support/LogCapture.h"
#include "support/SequenceRandom.h"

namespace match3::testsupport {
namespace {

// Plays one whole game, keeps it as a recording, and feeds its commands to the replay and playback
// bots on the opponent's field of a versus match. Tests take the whole recording or clones of its
// first commands, then either call move themselves or attach the bot with setBot and step the
// match. Turn counts, scores and warnings show whether a move came from the recording or from the
// simple bot. An attached bot is a local object, so it is detached before it goes out of scope.
struct Recorded {
    std::shared_ptr<GameReplay> replay;
    int32_t score = 0;
    int32_t turns = 0;
};

// The player's whole game on the demo level with best moves, as its replay.
Recorded RecordGame() {
    MatchRig rig(false);
    rig.play(rig.level());
    GameField& field = rig.mine->presenter();
    // The end is checked again after waiting, because the last cascade can end the game and leave
    // no move to make. The limit of 200 keeps a game that does not end from hanging the test.
    for (int i = 0; i < 200 && !field.isEnded(); ++i) {
        EXPECT_TRUE(rig.stepUntil([&] { return MatchRig::Idle(field); }));
        if (!field.isEnded()) {
            EXPECT_TRUE(rig.bestMove(field));
        }
    }
    EXPECT_TRUE(field.isEnded());
    Recorded out;
    // Goes through the encoded text and back, so the tests replay what survives encoding and not
    // the live objects.
    out.replay =
        std::shared_ptr<GameReplay>(GameReplay::FromBase64(rig.controller.encodeMyReplay()));
    // Score and turns come from the engine that was played, which makes them independent of the
    // replay they are compared with.
    out.score = field.engine->score();
    out.turns = field.engine->turn();
    return out;
}

// The game is played at the first call and then shared by the tests in this process. The const
// reference does not protect the replay behind the pointer, so tests that need a shorter recording
// clone commands into a new one.
const Recorded& Game() {
    static const Recorded game = RecordGame();
    return game;
}

// Unlike after a player's opening move, both sides start at turn 0 here. The random sequence is
// declared before the rig so that it outlives it.
class ReplayBotTest : public testing::Test {
protected:
    ReplayBotTest() : random_(std::vector<double>(6000, 0.5)) {
        rig.play(rig.level());
        settle();
    }
    GameField& mine() { return rig.mine->presenter(); }
    GameField& theirs() { return rig.theirs->presenter(); }
    void settle() {
        ASSERT_TRUE(rig.stepUntil([&] { return rig.bothIdle(); }));
    }

    kestrel::testing::SequenceRandom random_;
    MatchRig rig{true};
};

TEST_F(ReplayBotTest, TheOpponentReplaysTheRecordedGame) {
    ASSERT_GT(Game().turns, 3);
    ReplayBot bot(nullptr, &theirs(), &mine(), -1.0);
    bot.setReplay(Game().replay);
    theirs().setBot(&bot);
    // The player makes no move here, so the bot has to play the whole game without waiting for
    // one.
    ASSERT_TRUE(rig.stepUntil([&] { return theirs().isEnded(); }));
    theirs().setBot(nullptr);
    // Rules out that the simple bot finished the game, which the equal score and turn count alone
    // would not show.
    EXPECT_FALSE(bot.reverted());
    EXPECT_EQ(theirs().engine->score(), Game().score);
    EXPECT_EQ(theirs().engine->turn(), Game().turns);
}

TEST_F(ReplayBotTest, AtTheRecordingsEndTheSimpleBotMovesInTheSameCall) {
    auto replay = std::make_shared<GameReplay>();
    for (size_t i = 0; i < 2; ++i)
        replay->commands.push_back(Game().replay->commands[i]->clone());
    ReplayBot bot(nullptr, &theirs(), &mine(), -1.0);
    bot.setReplay(replay);
    // With two commands, turns 1 and 2 come from the recording. The third call finds none left,
    // reverts and still moves, so the turn reaches 3 without a fourth call.
    for (int32_t turn = 1; turn <= 3; ++turn) {
        ASSERT_TRUE(bot.move());
        EXPECT_EQ(theirs().engine->turn(), turn);
        EXPECT_EQ(bot.reverted(), turn == 3);
        settle();
    }
}

#if defined(GEMVALE_DEVELOPER)
// With the developer flag "copy-replay" the first move puts the recording, carrying its level
// and seed, on the host's clipboard, once; a host without a clipboard gets a warning.
TEST_F(ReplayBotTest, CopyReplayPutsTheSelfContainedRecordingOnTheClipboardOnce) {
    testing_support::LogCapture log;
    kestrel::DeveloperData::Instance().write("copy-replay", true);
    // The match is not restarted between the two cases, so the second one's commands meet a board
    // that has moved on. That does not matter here: only warnings with the clipboard text are
    // counted.
    for (const bool hasClipboard : {true, false}) {
        SCOPED_TRACE(hasClipboard ? "a clipboard" : "no clipboard");
        kestrel::platform::MemoryClipboard clipboard;
        // The clipboard is declared first, so it is still there when the installed host is taken
        // down.
        kestrel::WindowResizer::Installed host(nullptr, hasClipboard ? &clipboard : nullptr);
        auto replay = std::make_shared<GameReplay>();
        for (size_t i = 0; i < 2; ++i)
            replay->commands.push_back(Game().replay->commands[i]->clone());
        ReplayBot bot(nullptr, &theirs(), &mine(), -1.0);
        bot.setReplay(replay);
        log.lines.clear();
        // Two moves are needed to show that the copy, or the warning, happens once and not at each
        // move.
        ASSERT_TRUE(bot.move());
        settle();
        ASSERT_TRUE(bot.move());
        settle();
        const auto warnings = log.at("warning");
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [](const auto& w) {
                                    return w.text == "copy-replay: no clipboard on this host";
                                }),
                  hasClipboard ? 0 : 1);
        if (!hasClipboard)
            continue;
        EXPECT_EQ(clipboard.writeCount(), 1);
        ASSERT_TRUE(clipboard.getText());
        const std::shared_ptr<GameReplay> copied(GameReplay::FromBase64(*clipboard.getText()));
        EXPECT_EQ(copied->commands.size(), 2u);
        // The recording built above holds only commands, so the level data and the seed in the
        // copy must have been added when it was put on the clipboard.
        EXPECT_GT(copied->levelData.length(), 0u);
        EXPECT_EQ(copied->seed, theirs().engine->levelSeed);
    }
    // The flag store is shared by the whole process; left set, the flag would reach later tests.
    kestrel::DeveloperData::Instance().write("copy-replay", nullptr);
}
#endif

TEST_F(ReplayBotTest, ARefusedCommandReverts) {
    testing_support::LogCapture log;
    // The second recorded turn played first does not fit the board.
    auto replay = std::make_shared<GameReplay>();
    replay->commands.push_back(Game().replay->commands[1]->clone());
    replay->commands.push_back(Game().replay->commands[1]->clone());
    ReplayBot bot(nullptr, &theirs(), &mine(), -1.0);
    bot.setReplay(replay);
    ASSERT_TRUE(bot.move());
    settle();
    // The revert is checked after both calls, so the test does not fix which of them causes it.
    ASSERT_TRUE(bot.move());
    EXPECT_TRUE(bot.reverted());
    bool warned = false;
    for (const auto& line : log.at("warning"))
        warned |=
            line.sender == "replay-bot" && line.text == "Swap sequence command couldn't complete";
    EXPECT_TRUE(warned);
    // The simple bot makes the next move.
    settle();
    // The turn is read after settling and compared by difference, since the calls before may
    // already have advanced it.
    const int32_t turn = theirs().engine->turn();
    ASSERT_TRUE(bot.move());
    EXPECT_EQ(theirs().engine->turn(), turn + 1);
}

// Names that are empty or hold a slash, a backslash or two dots in a row get the same warning as a
// plain name that does not exist, so the log makes no difference between them.
TEST_F(ReplayBotTest, MissingDamagedAndUnsafeNamesRevert) {
    struct Case {
        const char* name;
        const char* warning;
    } const cases[] = {
        {"nowhere", "Replay file not found: nowhere"}, {"", "Replay file not found: "},
        {"a/b", "Replay file not found: a/b"},         {"a\\b", "Replay file not found: a\\b"},
        {"..", "Replay file not found: .."},           {"x..y", "Replay file not found: x..y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::LogCapture log;
        ReplayBot bot(rig.harness.context().virtualFileSystem().get(), &theirs(), &mine(), -1.0);
        bot.requestReplayLoad(c.name);
        // The content answers from the queue.
        for (int i = 0; i < 10 && !bot.reverted(); ++i) {
            rig.harness.host().tick(16);
            kestrel::luatest::Drain();
        }
        EXPECT_TRUE(bot.reverted());
        const auto warnings = log.at("warning");
        // Must stop the case here, because the next check reads the first element.
        ASSERT_FALSE(warnings.empty());
        EXPECT_EQ(warnings[0].text, c.warning);
    }
}

TEST_F(ReplayBotTest, PlaybackModes) {
    struct Case {
        int32_t mode;
        bool forced;
    } const cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        rig.play(rig.level());
        settle();
        auto replay = std::make_shared<GameReplay>();
        for (size_t i = 0; i < 3; ++i)
            replay->commands.push_back(Game().replay->commands[i]->clone());
        PlaybackBot bot(&theirs(), nullptr, replay, c.mode);
        theirs().setBot(&bot);
        int frames = 0;
        ASSERT_TRUE(rig.stepUntil(
            [&] {
                // The predicate counts its own calls, which serves as the frame count.
                ++frames;
                return bot.finished();
            },
            2000));
        EXPECT_EQ(bot.applied, 3);
        EXPECT_EQ(theirs().engine->turn(), 3);
        // Mode 1 waits half a second between commands.
        if (c.mode == 1) {
            // Three commands have two gaps, one second in total; 30 is a loose lower bound, not
            // the exact number of frames.
            EXPECT_GE(frames, 30);
        }
        // The result is ignored on purpose: in mode 0 the game does not end, so the steps run out,
        // and the next line compares the outcome with what the mode should give.
        rig.stepUntil([&] { return theirs().isEnded(); }, 2000);
        EXPECT_EQ(theirs().isEnded(), c.forced);
        theirs().setBot(nullptr);
    }
}

#if defined(GEMVALE_DEVELOPER)
// "rep-walk-back": every command but the last is applied, undone and applied again, so n
// commands give 2n - 1 applications and n - 1 forced undos, and the board ends where a plain
// playback of them ends.
TEST_F(ReplayBotTest, WalkingBackPlaysEveryCommandButTheLastTwice) {
    // One command gives 1 application and 0 undos. Three give 5 and 2, and 5 - 2 = 3 is the turn
    // count expected below.
    for (size_t n : {1u, 3u}) {
        SCOPED_TRACE(n);
        rig.play(rig.level());
        settle();
        auto replay = std::make_shared<GameReplay>();
        for (size_t i = 0; i < n; ++i)
            replay->commands.push_back(Game().replay->commands[i]->clone());
        kestrel::DeveloperData::Instance().write("rep-walk-back", true);
        PlaybackBot bot(&theirs(), nullptr, replay, 0);
        theirs().setBot(&bot);
        // The result is kept and asserted only after the flag is cleared; asserting at once would
        // leave the flag set for later tests when the playback does not finish.
        const bool finished = rig.stepUntil([&] { return bot.finished(); }, 4000);
        kestrel::DeveloperData::Instance().write("rep-walk-back", nullptr);
        ASSERT_TRUE(finished);
        EXPECT_EQ(bot.applied, static_cast<int32_t>(2 * n - 1));
        EXPECT_EQ(bot.undone, static_cast<int32_t>(n - 1));
        EXPECT_EQ(theirs().engine->turn(), static_cast<int32_t>(n));
        settle();
        theirs().setBot(nullptr);
    }
}
#endif

}  // namespace
}  // namespace match3::testsupport
