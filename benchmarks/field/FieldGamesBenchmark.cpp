// Whole games through a match field against the same games headless: a level (the demo, the
// bonuses fixture) with seeds 1 to 20, played by the headless player with the recording listener,
// and played frame by frame (1.25 / 60 s, the widget's frame time at the game speed) through a
// field on the speed figures' board store (tests/tools/field_bench_store.py: the board store with
// played motion tunables and one-shot particle effects) and the recording GPU context, its
// effects module answering one shared empty animation for every scripted effect, its callbacks
// doing nothing, best moves submitted as a bot does. The level and
// the engine configuration are read once for both. Both sets of games are counted in one run: run
// under callgrind with --toggle-collect='*CountedGames*' and
// --dump-before='*CountedFieldGames*', the first dump holds the headless games, the last the
// field's (benchmarks/field/measure.sh). The counter "games" is the games of each set.

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "match3/engine/EngineConstants.h"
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

constexpr int Games = 20;
constexpr double Frame = 1.25 / 60;
constexpr const char* Demo = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";
constexpr const char* Bonuses = GEMVALE_TEST_DATA "/levels/play-bonuses.match3";
constexpr const char* BenchStore = GEMVALE_TEST_DATA "/field-bench-store";

// Every effect the field runs answers the one shared empty animation.
constexpr const char* EmptyEffects = R"lua(
    local fx = require("core.fx")
    local empty = fx.nothing()
    local function none() return empty end
    local effects = {}
    for _, id in ipairs({ "Match", "TurnBegin", "Swap", "SwapFail", "Reshuffle",
                          "ValveGenerates" }) do
        effects[id] = none
    end
    return effects
)lua";

// The field's callbacks do nothing (the harness's recording table formats and keeps every call,
// the test's cost, not the field's).
constexpr const char* EmptyCallbacks = R"lua(
    local t = {}
    for _, key in ipairs({ "finish", "global_effect", "submit_timings", "get_tutorial_hint",
                           "record_swap_tutorial", "play_sound", "on_nonblocking_move",
                           "quest_raise", "quest_start_turn", "quest_commit_turn",
                           "quest_undo_turn" }) do
        t[key] = function() end
    end
    return t
)lua";

struct Rig {
    std::unique_ptr<match3::EngineConstants> constants =
        match3::PlayFiles::ReadConstants(FieldHarness::ConstantsFile);
    match3::LevelInstance level;
    match3::HeadlessPlayer player{*constants};
    FieldHarness harness{BenchStore, FieldHarness::Gpu::Headless};
    int fieldGames = 0;

    explicit Rig(const char* levelFile) {
        level.level = match3::PlayFiles::ReadLevel(levelFile);
        player.setLevel(match3::PlayFiles::ReadLevel(levelFile));
        harness.effectsSource = EmptyEffects;
        harness.callbackSource = EmptyCallbacks;
        harness.start();
        const match3::PlayOptions options;
        harness.environment.allowFinish = options.allowFinish;
        harness.environment.scoreGoal = options.scoreGoal;
        harness.environment.allowValeSplash = options.allowValeSplash;
    }
};

__attribute__((noinline)) void CountedListenerGames(Rig& rig) {
    match3::RecordingListener listener;
    for (int seed = 1; seed <= Games; ++seed) {
        match3::PlayOptions options;
        options.seed = seed;
        listener.clear();
        benchmark::DoNotOptimize(rig.player.play(options, &listener).score);
    }
}

__attribute__((noinline)) void CountedFieldGames(Rig& rig) {
    const match3::PlayOptions options;
    for (int seed = 1; seed <= Games; ++seed) {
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

void BM_FieldGamesAgainstListener(benchmark::State& state, const char* levelFile) {
    for (auto _ : state) {
        Rig rig(levelFile);
        CountedGames(rig);
        if (rig.fieldGames != Games)
            state.SkipWithError("a game through the field did not end");
    }
    state.counters["games"] = Games;
}
BENCHMARK_CAPTURE(BM_FieldGamesAgainstListener, demo, Demo)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FieldGamesAgainstListener, bonuses, Bonuses)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
