#pragma once
// Plays a recorded replay headless, as the engine's headless owners drive it (see
// HeadlessPlayer): simulate with the clock plus PlayOptions::TicksPerCall until the engine
// waits, then the replay's next command: a move sequence's first move is submitted at once and
// its later moves are queued in the engine at their recorded ticks; a special action goes to
// the level's script. The game ends when the engine ends it, when a safety cap stops it, or
// when the engine waits and no command is left ("replay_ended").
//
// A replay is outside input. Before anything is played every move sequence is checked (at
// least one move, every entry holding a move, ticks not negative and not decreasing); during
// the play a move the engine refuses, a queued tick the engine's clock has passed, a queued
// move whose turn ended before its tick and a special action the level's script does not
// answer stop it. Each raises PlayReplayError naming the
// command by its index (from 0).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/level/LevelInstance.h"
#include "match3/play/PlayOptions.h"
#include "match3/play/PlayResult.h"

namespace match3 {

class EngineConstants;
class GameReplay;
class IMatch3EngineListener;
class Level;
class Match3EnginePreset;

class PlayReplayError : public std::runtime_error {
public:
    PlayReplayError(size_t command, const std::string& message);
    // The index of the command at fault.
    size_t command;
};

class ReplayPlayer {
public:
    // The reason of a game whose replay ran out of commands while the engine waited.
    static constexpr std::string_view ReplayEnded = "replay_ended";

    explicit ReplayPlayer(const EngineConstants& constants);
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // The replay in the file: its Base64 text (white space around it allowed) or the
    // compressed record itself. PlayFileError names the file and what was wrong.
    static std::unique_ptr<GameReplay> ReadFile(const std::string& path);
    // Writes the replay's Base64 text and a line feed; PlayFileError when it cannot.
    static void WriteFile(const GameReplay& replay, const std::string& path);
    // Raises PlayReplayError for the first move sequence that cannot be played as recorded.
    static void Check(const GameReplay& replay);
    // The level a self-contained replay carries; none when it carries none. Bytes that are no
    // level raise PlayFileError.
    static std::unique_ptr<Level> ReadLevel(const GameReplay& replay);

    // The level the replays are played on.
    void setLevel(std::unique_ptr<Level> level);
    const Level* level() const { return instance_.level.get(); }

    // Plays the replay on the level with the replay's seed and environment and the preset (the
    // caller finds the replay's); the caps of `caps` apply. The listener (none: a null
    // listener) gets every report. Check runs first. Errors of the engine propagate; the engine
    // is then reset.
    PlayResult play(const GameReplay& replay, const Match3EnginePreset& preset,
                    const PlayOptions& caps, IMatch3EngineListener* listener = nullptr);

    Match3Engine& engine() { return engine_; }

private:
    void playCommands(const GameReplay& replay, const PlayOptions& caps, PlayResult& result);

    const EngineConstants& constants_;
    Match3Engine engine_;
    NullListener null_;
    LevelInstance instance_;
    Match3Environment env_;
    // The copies of the first moves submitted in this play.
    std::vector<EngineMovePtr> submitted_;
    // The first queued move the engine refused, and its command.
    bool queuedFailed_ = false;
    size_t failedCommand_ = 0;
    std::string failedMove_;
    // Queued moves whose tick has not come yet, and the command that queued the last one.
    size_t pending_ = 0;
    size_t pendingCommand_ = 0;
};

}  // namespace match3
