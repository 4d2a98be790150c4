// The engine playing a level: a level that reads is started with the seed and the preset the
// input names, and a few moves are played, each taken from the input or from the best-move
// finder, as the headless player plays them (each turn to its end, the tick cap stopping a
// board that cascades for ever). A move may also be queued at a tick of the turn in
// progress, as a replay queues a move made during a cascade. The engine's refusals (a kind
// it cannot play, a move it does not take, a level error) fail cleanly; a crash, a sanitizer
// report, a leak, a hang or a broken engine invariant is a fault; after a broken invariant
// the engine is still reset before the fault is reported, so that a reset tripping over
// what the failure left behind is found as well.
//
// The input: a header, then the level file (either encoding).
//   bytes 0-3  the level seed, little-endian
//   byte  4    the preset: its index in the registry, modulo the number of presets
//   byte  5    the environment: bit 0 allowFinish, bit 1 the end-of-level splash, bit 2 a
//              score goal of 100 times byte 6
//   byte  6    the score goal's hundreds
//   byte  7    the number of moves, modulo MaxMoves + 1
//   then two bytes per move:
//     first    bits 0-2: 0-3 a swap of the cell with its neighbour above, right, below, left;
//              4 a tap; 5 and 7 the finder's best move; 6 a booster at the cell, its kind
//              given by bits 4-6 (0 hammer, 1 mallet, 2 cross, 3 frog line, 4 wand, 5 the
//              hand with the right-hand neighbour, 6 and 7 the shuffle). Bit 3: a swap or
//              tap queued during the turn in progress, at the tick given by bits 4-7 times
//              QueueStep after the clock, instead of submitted once the turn has ended (not
//              for the finder's moves, which are only searched on a board at rest, nor for
//              boosters).
//     second   the cell: an index into the field's cells, modulo their number
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/move/booster/BoosterCrossMove.h"
#include "match3/engine/move/booster/BoosterFrogLineMove.h"
#include "match3/engine/move/booster/BoosterHammerMove.h"
#include "match3/engine/move/booster/BoosterHandMove.h"
#include "match3/engine/move/booster/BoosterMalletMove.h"
#include "match3/engine/move/booster/BoosterShuffleMove.h"
#include "match3/engine/move/booster/BoosterWandMove.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/engine/move/interact/InteractMoveUse.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelInstance.h"
#include "random/JavaLCG.h"
#include "support/FuzzCheck.h"
#include "support/GameConstants.h"

namespace {

using match3::EngineState;
using match3::Match3Engine;

constexpr size_t HeaderSize = 8;
constexpr int MaxMoves = 8;
constexpr int32_t QueueStep = 500;
constexpr int32_t TicksPerCall = 100000;
// One input must stay well inside the fuzzer's time limit: a turn gets 1,000,000 ticks (100
// seconds of play) at most, and only boards of up to 256 cells are played.
constexpr int32_t MaxTicksPerTurn = 1000000;
constexpr size_t MaxPlayedCells = 256;

struct MoveSpec {
    uint8_t kind;
    uint8_t cell;

    int op() const { return kind & 7; }
    bool fromFinder() const { return op() == 5 || op() == 7; }
    bool booster() const { return op() == 6; }
    bool queued() const { return (kind & 8) != 0 && !fromFinder() && !booster(); }
    int32_t delay() const { return (kind >> 4) * QueueStep; }
    int boosterKind() const { return (kind >> 4) & 7; }
};

class Play {
public:
    explicit Play(Match3Engine& engine) : engine_(engine) {}

    ~Play() {
        // The finder's moves go back to their pools before the engine is disposed.
        finder_.start(engine_.field(), finderRng_, engine_.hint().suggestion);
    }

    // Runs the turn in progress to its end; false when the tick cap stopped it.
    bool runTurn() {
        while (&engine_.state() == &EngineState::Yield) {
            if (engine_.timestamp() >= MaxTicksPerTurn)
                return false;
            if (engine_.simulate(engine_.timestamp() + TicksPerCall) ==
                Match3Engine::SimulationCompleted)
                break;
        }
        return true;
    }

    void play(const MoveSpec& spec) {
        if (spec.queued() && &engine_.state() == &EngineState::Yield) {
            const match3::EngineMovePtr move = interactMove(spec);
            engine_.moveProcessor().queueMove(engine_.timestamp() + spec.delay(), *move);
            return;
        }
        if (&engine_.state() != &EngineState::ReadyForMove)
            return;
        if (spec.fromFinder()) {
            if (match3::EngineMove* move = findMove())
                submit(*move);
            return;
        }
        const match3::EngineMovePtr move = spec.booster() ? boosterMove(spec) : interactMove(spec);
        submit(*move);
    }

private:
    void submit(match3::EngineMove& move) {
        if (engine_.moveProcessor().willAcceptMove(move))
            engine_.moveProcessor().submitMove(move);
    }

    const match3::EngineCell& cellOf(const MoveSpec& spec) const {
        const auto& cells = engine_.field().allCells();
        return *cells[spec.cell % cells.size()];
    }

    match3::EngineMovePtr interactMove(const MoveSpec& spec) const {
        static constexpr int32_t Rows[] = {-1, 0, 1, 0};
        static constexpr int32_t Columns[] = {0, 1, 0, -1};
        const match3::EngineCell& cell = cellOf(spec);
        if (spec.op() == 4)
            return match3::EngineMovePtr(match3::InteractMoveUse::Make(cell.row, cell.column));
        return match3::EngineMovePtr(match3::InteractMoveSwap::Make(
            cell.row, cell.column, cell.row + Rows[spec.op()], cell.column + Columns[spec.op()]));
    }

    match3::EngineMovePtr boosterMove(const MoveSpec& spec) const {
        using match3::EngineMovePtr;
        const int32_t row = cellOf(spec).row;
        const int32_t column = cellOf(spec).column;
        switch (spec.boosterKind()) {
            case 0:
                return EngineMovePtr(match3::BoosterHammerMove::Make(row, column));
            case 1:
                return EngineMovePtr(match3::BoosterMalletMove::Make(row, column));
            case 2:
                return EngineMovePtr(match3::BoosterCrossMove::Make(row, column));
            case 3:
                return EngineMovePtr(match3::BoosterFrogLineMove::Make(row, column));
            case 4:
                return EngineMovePtr(match3::BoosterWandMove::Make(row, column));
            case 5:
                return EngineMovePtr(match3::BoosterHandMove::Make(row, column, row, column + 1));
            default:
                return EngineMovePtr(match3::BoosterShuffleMove::Make());
        }
    }

    match3::EngineMove* findMove() {
        finderRng_.scrambleFrom(engine_.rng().rng());
        finder_.start(engine_.field(), finderRng_, engine_.hint().suggestion);
        while (!finder_.process()) {
        }
        return finder_.getBestMove();
    }

    Match3Engine& engine_;
    match3::BestMoveFinder finder_;
    kestrel::JavaLCG finderRng_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < HeaderSize)
        return 0;
    const int moveCount = data[7] % (MaxMoves + 1);
    const size_t levelStart = HeaderSize + 2 * static_cast<size_t>(moveCount);
    if (size < levelStart)
        return 0;

    match3::LevelInstance instance;
    instance.level = std::make_unique<match3::Level>();
    instance.seed = static_cast<int32_t>(uint32_t(data[0]) | uint32_t(data[1]) << 8 |
                                         uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
    const kestrel::ByteArray file = kestrel::fuzz::bytesOf(data + levelStart, size - levelStart);
    if (!kestrel::fuzz::readsCleanly(
            [&] { match3::LevelGenericParser().parseData(*instance.level, file); }))
        return 0;

    const auto& presets = match3::EnginePresetRegistry::All();
    const match3::Match3EnginePreset& preset = *presets[data[4] % presets.size()];
    match3::Match3Environment env;
    env.allowFinish = (data[5] & 1) != 0;
    env.allowValeSplash = (data[5] & 2) != 0;
    env.scoreGoal = (data[5] & 4) != 0 ? 100 * data[6] : -1;

    match3::NullListener listener;
    Match3Engine engine;
    engine.setListener(&listener);
    engine.setConstants(&kestrel::fuzz::gameConstants());
    std::string broken;
    kestrel::fuzz::readsCleanly([&] {
        try {
            engine.initializeFromLevel(instance, preset, &env);
            if (engine.field().allCells().empty() ||
                engine.field().allCells().size() > MaxPlayedCells)
                return;
            Play play(engine);
            for (int i = 0; i < moveCount; ++i) {
                const MoveSpec spec{data[HeaderSize + 2 * i], data[HeaderSize + 2 * i + 1]};
                if (!spec.queued() && !play.runTurn())
                    return;
                play.play(spec);
            }
            play.runTurn();
        } catch (const match3::EngineInternalError& e) {
            broken = e.what();
        }
    });
    // The engine is reset after any failure, a broken invariant included, as its owners
    // reset it: a reset that trips over what the failure left behind shows up here.
    engine.dispose();
    if (!broken.empty())
        kestrel::fuzz::fault("broken engine invariant", broken);
    return 0;
}
