// A headless game's replay played back: the same game, move for move and report for report,
// and the replays that are refused, each naming its command.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Level.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/ReplayPlayer.h"
#include "match3/play/ReplayRecorder.h"
#include "match3/replay/GameReplay.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayCommandSpecialAction.h"
#include "match3/replay/ReplayMove.h"

using namespace match3;
using match3::testing::gameConstants;

namespace {

const std::string Demo = std::string(GEMVALE_TEST_DATA) + "/../../data/levels/demo.match3";

// The lines of the transcript but the engine's clock, the submitted moves unnumbered: a move
// is named by the object that carried it, which the player's finder takes again from its
// pool and a replay does not.
std::vector<std::string> withoutClock(const std::vector<std::string>& lines) {
    const std::string submitted = "205 onMoveSubmitted(EngineMove#";
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (line.find(" onTimestamp(") != std::string::npos)
            continue;
        // A search from the end limited to position 0 is a test for the start of the line. The
        // rest of a matching line is dropped, so the transcripts show only where a move was
        // submitted; which move it was is compared through PlayResult.
        kept.push_back(line.rfind(submitted, 0) == 0 ? submitted + ")" : line);
    }
    return kept;
}

// What is left of a game once its player is gone. The transcript is a copy of the listener's
// lines, and the replay belongs to this object, so a test may change its commands.
struct Recorded {
    PlayResult result;
    std::vector<std::string> transcript;
    std::unique_ptr<GameReplay> replay;
};

// Plays the demo level with the given seed and records it in two ways at once. The recorder is the
// only listener handed to the player and passes the reports on to the transcript. The replay has
// to be taken before the return, while the player's engine still exists.
Recorded playDemo(int32_t seed) {
    HeadlessPlayer player(gameConstants());
    player.setLevel(PlayFiles::ReadLevel(Demo));
    RecordingListener transcript;
    ReplayRecorder recorder(player.engine(), &transcript);
    PlayOptions options;
    options.seed = seed;
    Recorded game;
    game.result = player.play(options, &recorder);
    game.transcript = transcript.lines();
    game.replay = recorder.take(player.engine(), player.environment());
    return game;
}

// Builds a sequence from pairs of a tick and a flag; a false flag gives an entry that holds no
// move. The swap is the same for each entry, since the check it is made for looks at a replay
// alone, without a level.
ReplayCommandPtr sequence(const std::vector<std::pair<int32_t, bool>>& moves) {
    ReplayCommandMoveSequence* command = ReplayCommandMoveSequence::Make();
    for (const auto& [tick, withMove] : moves)
        command->addMove(ReplayMove::Make(
            tick, withMove ? EngineMovePtr(InteractMoveSwap::Make(0, 0, 0, 1)) : nullptr));
    return ReplayCommandPtr(command);
}

TEST(ReplayPlayerTest, AReplayPlaysTheRecordedGameAgain) {
    for (const int32_t seed : {1, 2}) {
        SCOPED_TRACE(seed);
        const Recorded game = playDemo(seed);
        // A game without moves would make the comparisons below pass without testing anything.
        ASSERT_FALSE(game.result.moves.empty());
        ASSERT_EQ(game.replay->commands.size(), game.result.moves.size());
        EXPECT_EQ(game.replay->seed, seed);
        EXPECT_GT(game.replay->levelData.length(), 0u);
        const std::string text = game.replay->toBase64();

        const std::unique_ptr<GameReplay> read = GameReplay::FromBase64(text);
        ReplayPlayer player(gameConstants());
        // The level comes out of the replay text itself, not from the demo file, so this also
        // shows that the recorded replay is enough to play the game.
        player.setLevel(ReplayPlayer::ReadLevel(*read));
        ASSERT_NE(player.level(), nullptr);
        RecordingListener transcript;
        ReplayRecorder again(player.engine(), &transcript);
        // The preset is looked up by the recorded ID, so the replay must carry one that the
        // registry knows.
        const PlayResult result =
            player.play(*read, *EnginePresetRegistry::Find(*read->presetID), PlayOptions(), &again);
        EXPECT_EQ(result.summary(), game.result.summary());
        EXPECT_EQ(result.score, game.result.score);
        EXPECT_EQ(result.movesLeft, game.result.movesLeft);
        EXPECT_EQ(result.turns, game.result.turns);
        ASSERT_EQ(result.moves.size(), game.result.moves.size());
        for (size_t i = 0; i < result.moves.size(); ++i) {
            EXPECT_EQ(result.moves[i].move, game.result.moves[i].move) << i;
            EXPECT_EQ(result.moves[i].scoreAfter, game.result.moves[i].scoreAfter) << i;
        }
        EXPECT_EQ(withoutClock(transcript.lines()), withoutClock(game.transcript));
        // The replayed game records the same replay.
        EXPECT_EQ(again.take(player.engine(), read->env)->toBase64(), text);
    }
}

TEST(ReplayPlayerTest, MoveSequencesThatCannotBePlayedAreRefusedBeforeThePlay) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<int32_t, bool>>> sequences;
        std::string error;
    };
    // The errors count commands and moves from 0. The tick -4 after 3 is both negative and
    // decreasing, and the negative tick is what gets reported. In 9, 9, 5 the repeated 9 passes
    // and only the 5 is refused.
    const Case cases[] = {
        {"negative first tick",
         {{{-1, true}}},
         "command 0: move 0 of the sequence has the negative tick -1"},
        {"negative later tick",
         {{{0, true}}, {{3, true}, {-4, true}}},
         "command 1: move 1 of the sequence has the negative tick -4"},
        {"decreasing ticks",
         {{{9, true}, {9, true}, {5, true}}},
         "command 0: move 2 of the sequence has the tick 5, before the tick 9 of the move before "
         "it"},
        {"no moves", {{{0, true}}, {}}, "command 1: a move sequence without moves"},
        {"an entry without a move",
         {{{0, true}, {2, false}}},
         "command 0: move 1 of the sequence holds no move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameReplay replay;
        for (const auto& moves : c.sequences)
            replay.commands.push_back(sequence(moves));
        // The message is part of what is tested, so the exception is caught and its text compared.
        // A check that returns normally reaches the failure line.
        try {
            ReplayPlayer::Check(replay);
            ADD_FAILURE() << "not refused";
        } catch (const PlayReplayError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
    // Ticks that stay or grow pass.
    GameReplay replay;
    replay.commands.push_back(sequence({{0, true}, {0, true}, {7, true}}));
    // The check lets an action through without asking whether a script knows it; that comes out
    // only during the play, as the next test shows.
    replay.commands.push_back(ReplayCommandPtr(ReplayCommandSpecialAction::Make("x")));
    EXPECT_NO_THROW(ReplayPlayer::Check(replay));
}

// Each case keeps the recorded first command and replaces the second, so the game is already under
// way when the bad command comes and the error must name command 1.
TEST(ReplayPlayerTest, ACommandTheGameCannotTakeStopsThePlayNamingIt) {
    Recorded game = playDemo(1);
    ASSERT_GE(game.replay->commands.size(), 2u);
    // A copy is needed because the loop overwrites commands[1] in each case, while two of the
    // cases still build on the recorded moves.
    const ReplayCommandPtr second = game.replay->commands[1]->clone();
    struct Case {
        const char* name;
        std::function<ReplayCommandPtr()> make;
        std::string error;
    };
    const Case cases[] = {
        {"a swap the engine refuses",
         [] {
             ReplayCommandMoveSequence* command = ReplayCommandMoveSequence::Make();
             command->addMove(
                 ReplayMove::Make(0, EngineMovePtr(InteractMoveSwap::Make(0, 0, 5, 5))));
             return ReplayCommandPtr(command);
         },
         "command 1: the engine refuses the move swap 0,0 > 5,5"},
        // The second move of the turn is queued and refused when its tick comes.
        {"a queued swap the engine refuses",
         [&second] {
             // The cast is unchecked and relies on the second recorded command being a move
             // sequence with at least one move.
             const auto& recorded = static_cast<const ReplayCommandMoveSequence&>(*second);
             ReplayCommandMoveSequence* command = ReplayCommandMoveSequence::Make();
             command->addMove(recorded.moves()[0]->clone());
             // The recorded move opens the turn as before, so the swap between 0,0 and 5,5, which
             // are not neighbours, waits 100 ticks in the queue. That is why the message speaks of
             // a queued move, unlike the first case.
             command->addMove(ReplayMove::Make(recorded.moves()[0]->timestamp + 100,
                                               EngineMovePtr(InteractMoveSwap::Make(0, 0, 5, 5))));
             return ReplayCommandPtr(command);
         },
         "command 1: the engine refused the queued move swap 0,0 > 5,5"},
        // A tick long after the turn's end.
        {"a queued move its turn does not reach",
         [&second] {
             const auto& recorded = static_cast<const ReplayCommandMoveSequence&>(*second);
             ReplayCommandMoveSequence* command = ReplayCommandMoveSequence::Make();
             command->addMove(recorded.moves()[0]->clone());
             // This move is a copy of one the engine accepts, so its late tick is the only reason
             // for the error. The turn ends with one entry still in the queue.
             command->addMove(ReplayMove::Make(recorded.moves()[0]->timestamp + 5000000,
                                               recorded.moves()[0]->move()->clone()));
             return ReplayCommandPtr(command);
         },
         "command 1: 1 queued move(s) did not come before the turn ended"},
        {"an action the script does not answer",
         [] { return ReplayCommandPtr(ReplayCommandSpecialAction::Make("nothing")); },
         "command 1: the level's script has no special action 'nothing'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Commands after this one stay in the replay but are not reached, since the play ends with
        // the exception.
        game.replay->commands[1] = c.make();
        ReplayPlayer player(gameConstants());
        player.setLevel(ReplayPlayer::ReadLevel(*game.replay));
        try {
            player.play(*game.replay, EnginePresetRegistry::Default(), PlayOptions());
            ADD_FAILURE() << "not refused";
        } catch (const PlayReplayError& e) {
            EXPECT_EQ(e.command, 1u);
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        // The player plays the next replay from the start.
        GameReplay first;
        // The same player goes on with the level it already has. This replay has the seed, the
        // environment and the good first command, so a queue or board left over from the refused
        // play would show in the score.
        first.seed = game.replay->seed;
        first.env = game.replay->env;
        first.commands.push_back(game.replay->commands[0]->clone());
        const PlayResult result =
            player.play(first, EnginePresetRegistry::Default(), PlayOptions());
        // The replay runs out of commands while the game could go on, and the player reports that
        // as its own reason.
        EXPECT_EQ(result.reason, ReplayPlayer::ReplayEnded);
        ASSERT_EQ(result.moves.size(), 1u);
        EXPECT_EQ(result.moves[0].scoreAfter, game.result.moves[0].scoreAfter);
    }
}

}  // namespace
