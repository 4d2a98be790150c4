// Whole headless games on one core: games and moves per second on the demo level, the plain
// and blockers fixtures and a 20 x 20 board, with the null listener and with the recording
// listener (cleared between games), the process's peak memory, and the time per turn on
// 10 x 10 to 80 x 80 boards with and without generators. Each iteration plays one game; seeds
// cycle so that games differ. benchmarks/count/measure.sh counts the same in instructions.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <memory>
#include <string>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/level/Level.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/SampleLevels.h"

namespace {

using match3::HeadlessPlayer;
using match3::PlayOptions;
using match3::PlayResult;
using match3::SampleLevels;

std::string treeRoot() {
    const std::string source = __FILE__;
    return source.substr(0, source.rfind("benchmarks/"));
}

const match3::EngineConstants& constants() {
    static const auto* parsed =
        match3::PlayFiles::ReadConstants(treeRoot() + "data/engine_constants.json").release();
    return *parsed;
}

double peakMemoryMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

// The drained per-turn boards have no generators, so that their cascades die out at every
// size and the sizes differ only in their number of cells. The fed ones play one move: a
// 40 x 40 board fed from the top keeps firing new bonuses for seconds of engine time from its
// second turn on.
enum class Board {
    Demo,
    Plain,
    Blockers,
    Fixture20,
    Drained10,
    Drained20,
    Drained40,
    Drained80,
    Fed10,
    Fed20,
    Fed40,
    Fed80
};

std::unique_ptr<match3::Level> make(Board board) {
    switch (board) {
        case Board::Demo:
            return SampleLevels::Demo();
        case Board::Plain:
            return match3::PlayFiles::ReadLevel(treeRoot() + "tests/data/levels/play-plain.match3");
        case Board::Blockers:
            return match3::PlayFiles::ReadLevel(treeRoot() +
                                                "tests/data/levels/play-blockers.match3");
        case Board::Fixture20:
            return SampleLevels::Square(20, 20);
        case Board::Drained10:
            return SampleLevels::Square(10, 10, false);
        case Board::Drained20:
            return SampleLevels::Square(20, 10, false);
        case Board::Drained40:
            return SampleLevels::Square(40, 10, false);
        case Board::Drained80:
            return SampleLevels::Square(80, 10, false);
        case Board::Fed10:
            return SampleLevels::Square(10, 10);
        case Board::Fed20:
            return SampleLevels::Square(20, 10);
        case Board::Fed40:
            return SampleLevels::Square(40, 1);
        case Board::Fed80:
            break;
    }
    return SampleLevels::Square(80, 1);
}

// finishing false: the level's tasks never win, so every game plays all of its moves.
void BM_PlayGames(benchmark::State& state, Board board, bool recording, bool finishing = true) {
    HeadlessPlayer player(constants());
    player.setLevel(make(board));
    match3::RecordingListener listener;
    PlayOptions options;
    options.allowFinish = finishing;
    int64_t games = 0, moves = 0, turns = 0, stopped = 0;
    for (auto _ : state) {
        options.seed = static_cast<int32_t>(games % 64) + 1;
        const PlayResult result = player.play(options, recording ? &listener : nullptr);
        listener.clear();
        ++games;
        moves += static_cast<int64_t>(result.moves.size());
        turns += result.turns + 1;
        stopped += result.outcome == PlayResult::Outcome::Stopped;
    }
    using benchmark::Counter;
    state.counters["games/s"] = Counter(static_cast<double>(games), Counter::kIsRate);
    state.counters["moves/s"] = Counter(static_cast<double>(moves), Counter::kIsRate);
    state.counters["s/turn"] =
        Counter(static_cast<double>(turns), Counter::kIsRate | Counter::kInvert);
    state.counters["moves/game"] = Counter(static_cast<double>(moves) / static_cast<double>(games));
    state.counters["stopped"] = Counter(static_cast<double>(stopped));
    state.counters["peakMiB"] = Counter(peakMemoryMiB());
}

BENCHMARK_CAPTURE(BM_PlayGames, demo_null, Board::Demo, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, demo_recording, Board::Demo, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, demo_all_moves_null, Board::Demo, false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, plain_null, Board::Plain, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, plain_recording, Board::Plain, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, blockers_null, Board::Blockers, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, blockers_recording, Board::Blockers, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, board20_null, Board::Fixture20, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, board20_recording, Board::Fixture20, true)
    ->Unit(benchmark::kMillisecond);
// Time per turn as the board grows: 100, 400, 1,600 and 6,400 cells.
BENCHMARK_CAPTURE(BM_PlayGames, turn_10x10, Board::Drained10, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, turn_20x20, Board::Drained20, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, turn_40x40, Board::Drained40, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, turn_80x80, Board::Drained80, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, turn_10x10_generators, Board::Fed10, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, turn_20x20_generators, Board::Fed20, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, turn_40x40_generators, Board::Fed40, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayGames, turn_80x80_generators, Board::Fed80, false)
    ->Unit(benchmark::kMillisecond);

}  // namespace
