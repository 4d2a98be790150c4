/*
 * Plays a level to its end by alternating two steps: RunTurn simulates until the engine stops
 * yielding, then findMove picks a move that is submitted to start the next turn. The engine,
 * finder, environment and level instance are members reused by every play, so each play sets them
 * up at its start and lets go of the finder's moves and the caller's listener at its end. setLevel
 * must come before the first play. Every ending other than an exception records a reason in the
 * result.
 */
#include "match3/play/HeadlessPlayer.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/level/Level.h"

namespace match3 {

// The constants are held by reference and the engine gets their address, so the caller's object
// must outlive the player.
HeadlessPlayer::HeadlessPlayer(const EngineConstants& constants) : constants_(constants) {
    engine_.setConstants(&constants_);
    engine_.setListener(&null_);
}

// The engine is disposed while the old level still exists; the assignment then frees that level.
void HeadlessPlayer::setLevel(std::unique_ptr<Level> level) {
    engine_.dispose();
    instance_.level = std::move(level);
}

std::string HeadlessPlayer::Describe(const EngineMove& move) {
    // Written in one go, so that a text that fits the string's own buffer takes no heap; the
    // numbers by to_chars, which formats them as printf's %d does at a fraction of its cost.
    char text[64];
    // Nothing checks the space in put, so the array must fit the longest text: "swap " (5), four
    // numbers of up to 11 characters (44), two commas and " > " (3) make 54 of 64.
    char* end = text;
    const auto put = [&](std::string_view part) { end = std::copy(part.begin(), part.end(), end); };
    const auto cell = [&](int32_t row, int32_t column) {
        end = std::to_chars(end, text + sizeof text, row).ptr;
        *end++ = ',';
        end = std::to_chars(end, text + sizeof text, column).ptr;
    };
    if (const auto* swap = dynamic_cast<const InteractMoveSwap*>(&move)) {
        put("swap ");
        cell(swap->fromRow, swap->fromColumn);
        put(" > ");
        cell(swap->toRow, swap->toColumn);
        return std::string(text, end);
    }
    if (const auto* use = dynamic_cast<const InteractMoveUse*>(&move)) {
        put("tap ");
        cell(use->fromRow, use->fromColumn);
        return std::string(text, end);
    }
    return std::string(move.getTypeID());
}

PlayResult HeadlessPlayer::play(const PlayOptions& options, IMatch3EngineListener* listener) {
    PlayResult result;
    play(options, listener, result);
    return result;
}

void HeadlessPlayer::play(const PlayOptions& options, IMatch3EngineListener* listener,
                          PlayResult& result) {
    Match3Engine::Assert(instance_.level != nullptr, "headless player without a level");
    // The reset comes first so that the options written after it stand.
    env_.reset();
    env_.allowFinish = options.allowFinish;
    env_.scoreGoal = options.scoreGoal;
    env_.allowValeSplash = options.allowValeSplash;
    instance_.seed = options.seed;
    engine_.setListener(listener ? listener : &null_);
    const Match3EnginePreset& preset =
        options.preset ? *options.preset : EnginePresetRegistry::Default();

    // Taken out before the result is overwritten, because assigning a fresh PlayResult would
    // discard the list's storage; clear keeps the capacity.
    std::vector<PlayedMove> moves = std::move(result.moves);
    moves.clear();
    result = PlayResult();
    result.moves = std::move(moves);
    try {
        engine_.initializeFromLevel(instance_, preset, &env_);
        // Room for a move a turn at once, so that the list grows only in games that earn
        // moves; a level's move limit is outside input, so the room made ahead is bounded.
        constexpr int32_t MaxMovesAhead = 1024;
        // With 30 moves left and 25 turns allowed, room is made for 25; 5000 of both gives 1024,
        // and a negative number gives 0.
        result.moves.reserve(static_cast<size_t>(
            std::clamp(std::min(engine_.movesLeft, options.maxTurns), 0, MaxMovesAhead)));
        for (;;) {
            const bool ended = RunTurn(engine_, options, result);
            // The first pass runs before any move, so the list is still empty. Later passes
            // complete the entry of the move that started the turn, even when the tick cap cut
            // that turn short.
            if (!result.moves.empty()) {
                PlayedMove& last = result.moves.back();
                last.scoreAfter = engine_.score();
                last.movesLeftAfter = engine_.movesLeft;
                last.ticks = engine_.timestamp();
            }
            if (!ended) {
                result.reason = PlayResult::TickCap;
                break;
            }
            // States are single objects compared by address. A finished game is tested before the
            // turn cap, so a win on the last allowed turn counts as a win.
            if (&engine_.state() == &EngineState::GameOver) {
                finishGame(result);
                break;
            }
            if (engine_.turn() >= options.maxTurns) {
                result.reason = PlayResult::TurnCap;
                break;
            }
            EngineMove* move = findMove();
            if (!move) {
                result.reason = PlayResult::NoMoveFound;
                break;
            }
            PlayedMove played;
            // Described before submission, so the text does not depend on what submitting does to
            // the move.
            played.move = Describe(*move);
            // A move that would not be accepted is never submitted, and a refused one is not added
            // to the list.
            if (!engine_.moveProcessor().willAcceptMove(*move) ||
                !engine_.moveProcessor().submitMove(*move).valid) {
                result.reason = PlayResult::MoveRefused;
                break;
            }
            played.turn = engine_.turn();
            result.moves.push_back(std::move(played));
        }
    } catch (...) {
        // Nothing of a failed play may reach the next one.
        finder_->start(engine_.field(), finderRng_, engine_.hint().suggestion);
        // Follows the finder's restart, which still needs the engine's field.
        engine_.reset();
        // The caller's listener may be gone after the exception, so the engine must not keep it.
        engine_.setListener(&null_);
        throw;
    }
    result.score = engine_.score();
    result.movesLeft = engine_.movesLeft;
    result.turns = engine_.turn();
    // The finder's moves go back to their pools before the next play.
    finder_->start(engine_.field(), finderRng_, engine_.hint().suggestion);
    engine_.setListener(&null_);
}

// A turn that is not yielding at the start returns true without a call. The cap is tested before
// each call, so the clock can pass it within the last one.
bool HeadlessPlayer::RunTurn(Match3Engine& engine, const PlayOptions& options, PlayResult& result) {
    while (&engine.state() == &EngineState::Yield) {
        if (engine.timestamp() >= options.maxTicksPerTurn)
            return false;
        const int32_t before = engine.timestamp();
        const int32_t outcome = engine.simulate(before + PlayOptions::TicksPerCall);
        ++result.simulateCalls;
        // Counts what the clock really advanced, as a call may stop before its target.
        result.ticks += engine.timestamp() - before;
        if (outcome == Match3Engine::SimulationCompleted)
            break;
    }
    return true;
}

// The generator is scrambled before start, which receives it, and finish completes the search
// within this call. The move belongs to the finder and is good only until its next start.
EngineMove* HeadlessPlayer::findMove() {
    finderRng_.scrambleFrom(engine_.rng().rng());
    finder_->start(engine_.field(), finderRng_, engine_.hint().suggestion);
    finder_->finish();
    return finder_->getBestMove();
}

void HeadlessPlayer::finishGame(PlayResult& result) {
    // The goal is tested before the moves, so reaching it with the last move wins. A loss with
    // moves still left is put down to reshuffles.
    if (engine_.isGoalReached()) {
        result.outcome = PlayResult::Outcome::Won;
        result.reason = PlayResult::GoalReached;
    } else {
        result.outcome = PlayResult::Outcome::Lost;
        result.reason =
            engine_.movesLeft <= 0 ? PlayResult::OutOfMoves : PlayResult::NoMoreReshuffles;
    }
}

}  // namespace match3
