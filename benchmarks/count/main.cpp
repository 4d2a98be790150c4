// gemvale_play_count: one process that reads the engine configuration and a level and plays
// the seeds FIRST to LAST, for counting instructions (run it under callgrind, once with the
// seeds and once with none, and take the difference) and heap allocations per move.
//
//   gemvale_play_count CONSTANTS LEVEL FIRST LAST [--recording] [--no-finish] [--score-goal N]
//
// LEVEL is a .match3 file, or square:N[:M] (an N x N board fed by generators, M moves,
// default 10) or drained:N[:M] (the same without generators, so that its cascades die out). LAST <
// FIRST plays nothing. Prints games, moves, turns, and the heap allocations made after the first
// game (steady state).

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "count/CountingAllocator.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/level/Level.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/SampleLevels.h"

namespace {

int run(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: gemvale_play_count CONSTANTS LEVEL FIRST LAST [--recording] "
                     "[--no-finish] [--score-goal N]\n");
        return 2;
    }
    const std::string levelArg = argv[2];
    const int first = std::atoi(argv[3]);
    const int last = std::atoi(argv[4]);
    match3::PlayOptions options;
    bool recording = false;
    for (int i = 5; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--recording"))
            recording = true;
        else if (!std::strcmp(argv[i], "--no-finish"))
            options.allowFinish = false;
        else if (!std::strcmp(argv[i], "--score-goal") && i + 1 < argc)
            options.scoreGoal = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "gemvale_play_count: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    const auto constants = match3::PlayFiles::ReadConstants(argv[1]);
    std::unique_ptr<match3::Level> level;
    const auto square = [&](size_t prefix, bool generators) {
        const char* size = levelArg.c_str() + prefix;
        const char* moves = std::strchr(size, ':');
        return match3::SampleLevels::Square(std::atoi(size), moves ? std::atoi(moves + 1) : 10,
                                            generators);
    };
    if (levelArg.rfind("square:", 0) == 0)
        level = square(7, true);
    else if (levelArg.rfind("drained:", 0) == 0)
        level = square(8, false);
    else
        level = match3::PlayFiles::ReadLevel(levelArg);

    match3::HeadlessPlayer player(*constants);
    player.setLevel(std::move(level));
    match3::RecordingListener listener;
    // One result for every game, as a bot playing game after game keeps it.
    match3::PlayResult result;
    long long games = 0, moves = 0, turns = 0, steadyMoves = 0, steadyAllocations = 0;
    for (int seed = first; seed <= last; ++seed) {
        options.seed = seed;
        const long long before = gemvale_bench::AllocationCount();
        player.play(options, recording ? &listener : nullptr, result);
        listener.clear();
        ++games;
        moves += static_cast<long long>(result.moves.size());
        turns += result.turns + 1;
        if (seed != first) {
            steadyMoves += static_cast<long long>(result.moves.size());
            steadyAllocations += gemvale_bench::AllocationCount() - before;
        }
    }
    std::printf("games %lld moves %lld turns %lld", games, moves, turns);
    if (steadyMoves > 0)
        std::printf(" allocations/move(after first game) %.1f",
                    static_cast<double>(steadyAllocations) / static_cast<double>(steadyMoves));
    std::printf("\n");
    return 0;
}

}  // namespace

// A level or configuration the engine refuses ends the run with the engine's message.
int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gemvale_play_count: %s\n", e.what());
        return 1;
    }
}
