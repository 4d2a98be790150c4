// Whole games through a match field against the same games headless: a level (the demo, the
// bonuses fixture) with seeds 1 to 20, and each level of the headless player's transcript list
// (tests/data/levels/play-transcripts.txt) with its listed seeds and preset, played by the
// headless player with the recording listener, and played frame by frame (1.25 / 60 s, the
// widget's frame time at the game speed) through a field on the speed figures' board store
// (tests/tools/field_bench_store.py: the board store with played motion tunables and one-shot
// particle effects) and the recording GPU context, its effects module answering one shared
// empty animation for every scripted effect, its callbacks doing nothing, best moves submitted
// as a bot does. The level and the engine configuration are read once for both. Both sets of
// games are counted in one run: run under callgrind with --toggle-collect='*CountedGames*' and
// --dump-before='*CountedFieldGames*', the first dump holds the headless games, the last the
// field's (benchmarks/field/measure.sh). The counter "games" is the games of each set.

#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "field/QuietScripts.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/observer/RecordingListener.h"
#include "match3/game/field/GameField.h"
#include "match3/level/LevelInstance.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/PlayOptions.h"
#include "support/FieldHarness.h"

namespace {

using match3::GameField;
using match3::testsupport::FieldHarness;

constexpr double Frame = 1.25 / 60;
constexpr const char* Demo = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";
constexpr const char* Bonuses = GEMVALE_TEST_DATA "/levels/play-bonuses.match3";
constexpr const char* BenchStore = GEMVALE_TEST_DATA "/field-bench-store";
constexpr const char* Levels = GEMVALE_TEST_DATA "/levels/";

// The games of one benchmark: a level file, its seeds and its preset's id (empty: the
// default; looked up when the games run, since the registry fills at start-up).
struct GameSet {
    std::string file;
    std::vector<int32_t> seeds;
    std::string preset;
    // Every game must end (the fixed sets); a transcript's game may stop at the turn limit.
    bool mustEnd = false;
};

GameSet FirstSeeds(const char* file) {
    GameSet set{file, {}, "", true};
    for (int32_t seed = 1; seed <= 20; ++seed)
        set.seeds.push_back(seed);
    return set;
}

struct Rig {
    std::unique_ptr<match3::EngineConstants> constants =
        match3::PlayFiles::ReadConstants(FieldHarness::ConstantsFile);
    const GameSet& games;
    const match3::Match3EnginePreset* preset = nullptr;
    match3::LevelInstance level;
    match3::HeadlessPlayer player{*constants};
    FieldHarness harness{BenchStore, FieldHarness::Gpu::Headless};
    int fieldGames = 0;

    explicit Rig(const GameSet& set) : games(set) {
        if (!set.preset.empty()) {
            preset = match3::EnginePresetRegistry::Find(set.preset);
            if (!preset)
                throw std::runtime_error("no preset " + set.preset);
        }
        level.level = match3::PlayFiles::ReadLevel(set.file);
        player.setLevel(match3::PlayFiles::ReadLevel(set.file));
        harness.effectsSource = gemvale_bench::EmptyEffects(
            {"Match", "TurnBegin", "Swap", "SwapFail", "Reshuffle", "ValveGenerates"});
        harness.callbackSource = gemvale_bench::EmptyCallbacks;
        harness.start();
        const match3::PlayOptions options;
        harness.environment.allowFinish = options.allowFinish;
        harness.environment.scoreGoal = options.scoreGoal;
        harness.environment.allowValeSplash = options.allowValeSplash;
        harness.preset = preset;
    }
};

__attribute__((noinline)) void CountedListenerGames(Rig& rig) {
    match3::RecordingListener listener;
    for (int32_t seed : rig.games.seeds) {
        match3::PlayOptions options;
        options.seed = seed;
        options.preset = rig.preset;
        listener.clear();
        benchmark::DoNotOptimize(rig.player.play(options, &listener).score);
    }
}

__attribute__((noinline)) void CountedFieldGames(Rig& rig) {
    const match3::PlayOptions options;
    for (int32_t seed : rig.games.seeds) {
        rig.level.seed = seed;
        rig.harness.loadGame(rig.level, *rig.constants);
        GameField& field = rig.harness.field();
        field.setInteractive(true);
        for (;;) {
            const bool settled = rig.harness.stepUntil(
                [&field] {
                    return field.state() == GameField::StateReadyForMove || field.isEnded();
                },
                Frame, 200000);
            if (!settled || field.isEnded() || rig.harness.engine().turn() >= options.maxTurns)
                break;
            if (!rig.harness.submitBestMove())
                break;
        }
        rig.fieldGames += field.isEnded() ? 1 : 0;
    }
}

// Collected as a whole; a dump before the field's games splits the two.
__attribute__((noinline)) void CountedGames(Rig& rig) {
    CountedListenerGames(rig);
    CountedFieldGames(rig);
}

void BM_FieldGamesAgainstListener(benchmark::State& state, const GameSet& set) {
    for (auto _ : state) {
        Rig rig(set);
        CountedGames(rig);
        if (set.mustEnd && rig.fieldGames != static_cast<int>(set.seeds.size()))
            state.SkipWithError("a game through the field did not end");
    }
    state.counters["games"] = static_cast<double>(set.seeds.size());
}

// The transcript list's levels, "<file>" or "<file>@<preset>", with their seeds in list order.
std::vector<std::pair<std::string, GameSet>> TranscriptLevels() {
    std::ifstream in(std::string(Levels) + "play-transcripts.txt");
    std::vector<std::pair<std::string, GameSet>> levels;
    std::map<std::string, size_t> index;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        int32_t seed = 0;
        fields >> name >> seed;
        auto [at, added] = index.emplace(name, levels.size());
        if (added) {
            GameSet set;
            std::string file = name;
            const size_t preset = file.find('@');
            if (preset != std::string::npos) {
                set.preset = file.substr(preset + 1);
                file.resize(preset);
            }
            set.file = file == "demo.match3" ? Demo : Levels + file;
            levels.emplace_back(name, std::move(set));
        }
        levels[at->second].second.seeds.push_back(seed);
    }
    return levels;
}

const GameSet DemoGames = FirstSeeds(Demo);
const GameSet BonusGames = FirstSeeds(Bonuses);
BENCHMARK_CAPTURE(BM_FieldGamesAgainstListener, demo, DemoGames)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FieldGamesAgainstListener, bonuses, BonusGames)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// One benchmark per transcript level: BM_FieldGamesAgainstListener/transcripts/<name>.
[[maybe_unused]] const bool TranscriptsRegistered = [] {
    static const auto levels = TranscriptLevels();
    for (const auto& [name, set] : levels)
        benchmark::RegisterBenchmark(
            ("BM_FieldGamesAgainstListener/transcripts/" + name).c_str(),
            [&set = set](benchmark::State& state) { BM_FieldGamesAgainstListener(state, set); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
