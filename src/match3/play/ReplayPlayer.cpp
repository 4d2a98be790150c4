/*
 * Plays a recorded game again on the engine and reports how it ended. A replay is read from a
 * file, its level can be taken from the replay itself, and setLevel must hand a level over before
 * play. play checks the commands, starts the engine with the replay's seed and environment and
 * runs a loop that lets a turn finish, then feeds the next command. The first move of a sequence
 * is submitted at once and the later ones are queued at their ticks; their callbacks report back
 * through members that the loop reads after the turn.
 */
#include "match3/play/ReplayPlayer.h"

#include <cerrno>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <utility>

#include "data/Value.h"
#include "match3/engine/EngineState.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/move/MoveProcessor.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/replay/GameReplay.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayCommandSpecialAction.h"
#include "match3/replay/ReplayMove.h"

namespace match3 {

// Keeps the index, counted from 0, beside the text so that a caller can find the command.
PlayReplayError::PlayReplayError(size_t index, const std::string& message)
    : std::runtime_error("command " + std::to_string(index) + ": " + message), command(index) {}

ReplayPlayer::ReplayPlayer(const EngineConstants& constants) : constants_(constants) {
    engine_.setConstants(&constants_);
    engine_.setListener(&null_);
}

// The engine was set up from the level held here, so it lets go of its game before the old level
// is destroyed.
void ReplayPlayer::setLevel(std::unique_ptr<Level> level) {
    engine_.dispose();
    instance_.level = std::move(level);
}

// Accepts a raw zlib stream or Base64 text with white space around it. Whatever goes wrong while
// decoding comes out as a PlayFileError that names the path.
std::unique_ptr<GameReplay> ReplayPlayer::ReadFile(const std::string& path) {
    std::error_code error;
    // Checked first because on some systems a directory opens like a file and fails only when
    // read. The error code keeps the test itself from throwing.
    if (std::filesystem::is_directory(path, error))
        throw PlayFileError(path + ": is a directory, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw PlayFileError(PlayFiles::CannotOpen(path, errno));
    // Far more than any game's replay with its level; a bigger file is no replay of ours.
    constexpr std::streamsize MaxFileSize = 64 * 1024 * 1024;
    std::string bytes;
    char block[16384];
    // The last block is usually short: read then fails, yet gcount holds the bytes it got. A file
    // of 20000 bytes comes as 16384 and 3616.
    while (in.read(block, sizeof block) || in.gcount() > 0) {
        bytes.append(block, static_cast<size_t>(in.gcount()));
        if (static_cast<std::streamsize>(bytes.size()) > MaxFileSize)
            throw PlayFileError(path + ": not a replay: larger than " +
                                std::to_string(MaxFileSize) + " bytes");
    }
    // Reaching the end sets the fail and eof bits but not the bad bit, which stands for a real
    // read error.
    if (in.bad())
        throw PlayFileError(path + ": cannot read the file");
    if (bytes.empty())
        throw PlayFileError(path + ": the file is empty");
    try {
        const auto first = static_cast<uint8_t>(bytes[0]);
        // The two header bytes of a zlib stream: the low four bits of the first are 8 for deflate,
        // and both read as one big-endian number divide by 31. 0x78 0x9C gives 30876 = 31 * 996.
        const bool zlib = bytes.size() >= 2 && (first & 0x0F) == 8 &&
                          (first * 256 + static_cast<uint8_t>(bytes[1])) % 31 == 0;
        if (zlib) {
            kestrel::ByteArray buffer = kestrel::ByteArray::fromString(bytes);
            return GameReplay::Parse(buffer);
        }
        const size_t begin = bytes.find_first_not_of(" \t\r\n");
        const size_t end = bytes.find_last_not_of(" \t\r\n");
        if (begin == std::string::npos)
            throw std::runtime_error("only white space");
        return GameReplay::FromBase64(std::string_view(bytes).substr(begin, end - begin + 1));
    } catch (const std::exception& e) {
        throw PlayFileError(path + ": not a replay: " + e.what());
    }
}

// The closing newline is trimmed again by ReadFile.
void ReplayPlayer::WriteFile(const GameReplay& replay, const std::string& path) {
    const std::string text = replay.toBase64() + "\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing writes out what is still buffered, so the test after it covers a failed open, write
    // or flush.
    out.close();
    if (!out)
        throw PlayFileError("cannot write " + path);
}

// Refuses sequences that playCommands could not feed, before the engine is touched. Ticks may
// repeat but not go back: 0, 40, 40 passes, 40 followed by 39 does not. Other kinds of command are
// left to playCommands.
void ReplayPlayer::Check(const GameReplay& replay) {
    for (size_t i = 0; i < replay.commands.size(); ++i) {
        const ReplayCommand& command = *replay.commands[i];
        if (command.id() != ReplayCommand::MoveSequence)
            continue;
        const auto& sequence = static_cast<const ReplayCommandMoveSequence&>(command);
        if (sequence.moves().empty())
            throw PlayReplayError(i, "a move sequence without moves");
        int32_t last = 0;
        for (size_t m = 0; m < sequence.moves().size(); ++m) {
            const ReplayMove& move = *sequence.moves()[m];
            const std::string where = "move " + std::to_string(m) + " of the sequence";
            if (!move.move())
                throw PlayReplayError(i, where + " holds no move");
            if (move.timestamp < 0)
                throw PlayReplayError(
                    i, where + " has the negative tick " + std::to_string(move.timestamp));
            if (m > 0 && move.timestamp < last)
                throw PlayReplayError(i, where + " has the tick " + std::to_string(move.timestamp) +
                                             ", before the tick " + std::to_string(last) +
                                             " of the move before it");
            last = move.timestamp;
        }
    }
}

// Null means that the replay carries no level, so the caller has to find one elsewhere.
std::unique_ptr<Level> ReplayPlayer::ReadLevel(const GameReplay& replay) {
    if (replay.levelData.length() == 0)
        return nullptr;
    auto level = std::make_unique<Level>();
    try {
        // Parsing moves the read position, so it works on a copy and the replay stays unchanged.
        kestrel::ByteArray data = replay.levelData;
        data.setPosition(0);
        LevelGenericParser().parseData(*level, data);
    } catch (const std::exception& e) {
        throw PlayFileError(std::string("the replay's level data is no level: ") + e.what());
    }
    return level;
}

// A null listener is replaced by the silent one. The caller's listener is detached again on
// success and on failure, so it need not outlive the call.
PlayResult ReplayPlayer::play(const GameReplay& replay, const Match3EnginePreset& preset,
                              const PlayOptions& caps, IMatch3EngineListener* listener) {
    Match3Engine::Assert(instance_.level != nullptr, "replay player without a level");
    Check(replay);
    // The engine is given a pointer to the environment, so it gets a member that outlives this
    // call instead of the replay's own.
    env_ = replay.env;
    instance_.seed = replay.seed;
    engine_.setListener(listener ? listener : &null_);
    queuedFailed_ = false;
    pending_ = 0;
    PlayResult result;
    try {
        engine_.initializeFromLevel(instance_, preset, &env_);
        playCommands(replay, caps, result);
    } catch (...) {
        // Nothing of a failed play may reach the next one.
        engine_.reset();
        // The reset comes while `result` and the submitted moves still exist, since queued
        // callbacks refer to the first.
        engine_.setListener(&null_);
        submitted_.clear();
        throw;
    }
    submitted_.clear();
    result.score = engine_.score();
    result.movesLeft = engine_.movesLeft;
    result.turns = engine_.turn();
    engine_.setListener(&null_);
    return result;
}

// Each round runs a turn to its end, looks for errors and end conditions, and only then takes a
// command. The first round therefore settles the opening board before any move. The outcome starts
// as Stopped, so the caps and the end of the commands set only a reason.
void ReplayPlayer::playCommands(const GameReplay& replay, const PlayOptions& caps,
                                PlayResult& result) {
    size_t next = 0;
    for (;;) {
        const bool ended = HeadlessPlayer::RunTurn(engine_, caps, result);
        // The entry was made when the move was submitted; its score, moves left and ticks are
        // known only now that the turn has run.
        if (!result.moves.empty()) {
            PlayedMove& last = result.moves.back();
            last.scoreAfter = engine_.score();
            last.movesLeftAfter = engine_.movesLeft;
            last.ticks = engine_.timestamp();
        }
        // The callback only notes a refusal, and the exception is raised here, outside the
        // engine's own calls. It comes before the end conditions so that a game gone astray is not
        // reported as won or lost.
        if (queuedFailed_)
            throw PlayReplayError(failedCommand_,
                                  "the engine refused the queued move " + failedMove_);
        // The engine drops a queued move whose tick its turn did not reach.
        if (pending_ > 0 && &engine_.state() != &EngineState::Yield)
            throw PlayReplayError(
                pendingCommand_,
                std::to_string(pending_) + " queued move(s) did not come before the turn ended");
        if (!ended) {
            result.reason = PlayResult::TickCap;
            return;
        }
        // States are single shared objects, so comparing addresses tells which one is active.
        if (&engine_.state() == &EngineState::GameOver) {
            if (engine_.isGoalReached()) {
                result.outcome = PlayResult::Outcome::Won;
                result.reason = PlayResult::GoalReached;
            } else {
                result.outcome = PlayResult::Outcome::Lost;
                result.reason =
                    engine_.movesLeft <= 0 ? PlayResult::OutOfMoves : PlayResult::NoMoreReshuffles;
            }
            return;
        }
        if (engine_.turn() >= caps.maxTurns) {
            result.reason = PlayResult::TurnCap;
            return;
        }
        if (&engine_.state() != &EngineState::ReadyForMove)
            throw PlayReplayError(next, "the engine is in state '" +
                                            std::string(engine_.state().id) +
                                            "', not waiting for a move");
        // Comes after the test for the end of the game, so a replay whose last command decides it
        // reports that result, not ReplayEnded.
        if (next == replay.commands.size()) {
            result.reason = ReplayEnded;
            return;
        }
        const size_t index = next++;
        const ReplayCommand& command = *replay.commands[index];
        // An action goes back to the loop to run its turn and leaves no entry in result.moves. One
        // without an ID is looked up under the empty name.
        if (command.id() == ReplayCommand::SpecialAction) {
            const auto& action = static_cast<const ReplayCommandSpecialAction&>(command);
            const std::string name = action.actionID().value_or("");
            if (!engine_.willRespondToSpecialAction(name))
                throw PlayReplayError(index,
                                      "the level's script has no special action '" + name + "'");
            engine_.submitSpecialAction(name, action.params());
            continue;
        }
        const auto& sequence = static_cast<const ReplayCommandMoveSequence&>(command);
        // Taking the front and following its pointer rely on Check having refused empty sequences
        // and entries without a move.
        const EngineMove& first = *sequence.moves().front()->move();
        MoveProcessor& processor = engine_.moveProcessor();
        PlayedMove played;
        played.move = HeadlessPlayer::Describe(first);
        // The processor takes a move it may act on; the replay keeps its own. Each submitted
        // copy lives to the end of the game, as a player's moves are objects of their own,
        // so that a transcript names every move apart.
        submitted_.push_back(first.clone());
        EngineMove& move = *submitted_.back();
        // The engine has the last word: a move it will not take means that the game no longer
        // follows the recording, and the play ends with an error.
        if (!processor.willAcceptMove(move) || !processor.submitMove(move).valid)
            throw PlayReplayError(index, "the engine refuses the move " + played.move);
        played.turn = engine_.turn();
        result.moves.push_back(std::move(played));
        for (size_t m = 1; m < sequence.moves().size(); ++m) {
            const ReplayMove& later = *sequence.moves()[m];
            const std::string text = HeadlessPlayer::Describe(*later.move());
            try {
                // Counted before the call, so that the callback finds its move in the count
                // whenever it runs.
                ++pending_;
                pendingCommand_ = index;
                // The callback may run after this loop has ended, so it holds copies of the index
                // and text. `result` belongs to play and is still there when a failed game is
                // reset.
                processor.queueMove(
                    later.timestamp, *later.move(),
                    [this, index, text, &result](const MoveSubmissionResult& submitted) {
                        --pending_;
                        if (!submitted.valid) {
                            // Keeps the first refusal; those after it may merely follow from it.
                            if (!queuedFailed_) {
                                queuedFailed_ = true;
                                failedCommand_ = index;
                                failedMove_ = text;
                            }
                            return;
                        }
                        PlayedMove queued;
                        queued.move = text;
                        queued.turn = engine_.turn();
                        result.moves.push_back(std::move(queued));
                    });
            } catch (const EngineExternalError& e) {
                throw PlayReplayError(index, "move " + std::to_string(m) + " (" + text +
                                                 ") cannot be queued: " + e.what());
            }
        }
    }
}

}  // namespace match3
