#pragma once
// Plays whole levels without a view, as the engine's headless owners drive it: simulate with
// the clock plus PlayOptions::TicksPerCall in a loop until the turn ends, then the best move
// of the best-move finder (or of the finder given to useFinder), submitted through the move
// processor, until the game is over.
//
// The finder breaks ties with a generator of its own, scrambled from the engine's generator
// before every search: the search follows the engine's state while the engine's own draws
// stay as they would be without it. The player sets the environment of every play itself
// (see PlayOptions): without allowFinish or a score goal no game could be won.
//
// One player owns one engine and reuses it (and its pools) from game to game.

#include <cstdint>
#include <memory>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/level/LevelInstance.h"
#include "match3/play/PlayOptions.h"
#include "match3/play/PlayResult.h"
#include "random/JavaLCG.h"

namespace match3 {

class EngineConstants;
class EngineMove;
class IMatch3EngineListener;
class Level;

class HeadlessPlayer {
public:
    explicit HeadlessPlayer(const EngineConstants& constants);
    HeadlessPlayer(const HeadlessPlayer&) = delete;
    HeadlessPlayer& operator=(const HeadlessPlayer&) = delete;

    // The level every later play starts from.
    void setLevel(std::unique_ptr<Level> level);
    const Level* level() const { return instance_.level.get(); }

    // Plays one game from the start; the listener (none: a null listener) gets every report.
    // Errors of the engine (a level it cannot play, a broken invariant) propagate; the engine
    // is then reset.
    PlayResult play(const PlayOptions& options, IMatch3EngineListener* listener = nullptr);
    // The same into a result of an earlier play, whose list of moves keeps its storage: a
    // caller playing game after game this way allocates nothing for the result.
    void play(const PlayOptions& options, IMatch3EngineListener* listener, PlayResult& result);

    // The finder of later plays (owned by the caller); none: the best-move finder.
    void useFinder(IMoveFinder* finder) { finder_ = finder ? finder : &bestFinder_; }

    // The environment the last play was started with.
    const Match3Environment& environment() const { return env_; }
    Match3Engine& engine() { return engine_; }

    // "swap r,c > r,c" or "tap r,c"; the kind's id for other moves.
    static std::string Describe(const EngineMove& move);
    // Runs the engine's current turn to its end, counting the calls and ticks into the
    // result; false when the tick cap stopped it.
    static bool RunTurn(Match3Engine& engine, const PlayOptions& options, PlayResult& result);

private:
    // The finder's best move now, or none.
    EngineMove* findMove();
    void finishGame(PlayResult& result);

    const EngineConstants& constants_;
    Match3Engine engine_;
    NullListener null_;
    LevelInstance instance_;
    Match3Environment env_;
    BestMoveFinder bestFinder_;
    IMoveFinder* finder_ = &bestFinder_;
    kestrel::JavaLCG finderRng_;
};

}  // namespace match3
