// The move hints' cost in an idle field: the demo level in the player's field over the speed
// figures' board store (its callbacks doing nothing, its scripted effects answering one shared
// empty animation), waiting for its first move, on the recording GPU context. One wait is
// 120 frames of 1.25 / 60 s (the widget's frame time at the game speed): the field's pass
// each frame and, with hints on, a move provider driven as the hint scheduler drives it (the
// search started at the wait's beginning, a background search step each frame, the hint
// started after 0.5 s and shown from 1 s on, updated each frame from its start), then the
// field view's drawing.
// BM_MoveHintsIdleFrames/<hints>: the counted function CountedIdleWait is one wait (0: hints
// off, 1: on); the counter "steps" is the most finder steps of one frame's background search
// and "shown" whether the hint's effect was made. The outline pictures are the store's plain
// fallback picture (every effect of the store is a particle system). Run under callgrind with
// --toggle-collect='*CountedIdleWait*' (benchmarks/field/measure.sh).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "field/QuietScripts.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/engine/hint/IMoveFinder.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/hint/Hinter.h"
#include "match3/game/field/hint/MoveHinter.h"
#include "support/FieldHarness.h"

namespace {

using match3::MoveHinter;
using match3::testsupport::FieldHarness;

constexpr double Frame = 1.25 / 60;
constexpr int FramesPerWait = 120;
constexpr double StartAfter = 0.5;
constexpr const char* Demo = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";
constexpr const char* BenchStore = GEMVALE_TEST_DATA "/field-bench-store";

// The engine's finder, with the steps of the current frame counted.
class CountingFinder final : public match3::IMoveFinder {
public:
    bool process() override {
        ++steps;
        return inner.process();
    }
    bool hasMove() const override { return inner.hasMove(); }
    match3::EngineMove* getBestMove() const override { return inner.getBestMove(); }
    match3::EngineMove* getRandomMove(kestrel::JavaLCG& rng) const override {
        return inner.getRandomMove(rng);
    }
    const std::vector<match3::EngineMove*>& getMoves() const override { return inner.getMoves(); }
    void start(match3::Field& field, kestrel::JavaLCG& rng,
               match3::IMoveComparator& comparator) override {
        inner.start(field, rng, comparator);
    }
    match3::BestMoveFinder inner;
    int steps = 0;
};

struct Rig {
    FieldHarness harness{BenchStore, FieldHarness::Gpu::Headless};
    CountingFinder* finder = nullptr;
    std::unique_ptr<MoveHinter> hinter;
    int mostSteps = 0;

    Rig() {
        harness.effectsSource = gemvale_bench::EmptyEffects(
            {"Match", "TurnBegin", "Swap", "SwapFail", "ChipMoveHint", "ChipShakeHint"});
        harness.callbackSource = gemvale_bench::EmptyCallbacks;
        harness.start();
        match3::GameConstants& c = harness.resources().gameConstants;
        c.BaseHintDelay = StartAfter;
        c.LongHintDelay = 2 * StartAfter;
        c.FirstHintShowTime = 60;
        // The store's effects are all particle systems; an outline border is a picture.
        harness.resources().hintBorderEffect = harness.resources().missingTemplate;
        harness.loadGame(Demo, 1);
        match3::GameField& field = harness.field();
        field.setInteractive(true);
        harness.stepUntil(
            [&field] { return field.state() == match3::GameField::StateReadyForMove; }, Frame);
        auto counting = std::make_unique<CountingFinder>();
        finder = counting.get();
        hinter = std::make_unique<MoveHinter>(field.hinter, std::move(counting));
    }
    ~Rig() {
        hinter.reset();
        harness.field().reset();
    }
};

__attribute__((noinline)) void CountedIdleWait(Rig& rig, bool hints) {
    MoveHinter* hinter = hints ? rig.hinter.get() : nullptr;
    if (hinter) {
        hinter->discard();
        hinter->initialize();
    }
    double waited = 0;
    bool started = false;
    for (int i = 0; i < FramesPerWait; ++i) {
        rig.harness.step(Frame);
        waited += Frame;
        if (hinter) {
            rig.finder->steps = 0;
            hinter->passiveUpdate(Frame);
            rig.mostSteps = std::max(rig.mostSteps, rig.finder->steps);
            if (!started && waited >= StartAfter) {
                hinter->start(true);
                started = true;
            }
            if (started)
                hinter->update(Frame);
        }
        rig.harness.renderView();
    }
}

void BM_MoveHintsIdleFrames(benchmark::State& state) {
    Rig rig;
    const bool hints = state.range(0) != 0;
    // Warm-up: the pools and the field's lists reach their working size.
    CountedIdleWait(rig, hints);
    rig.mostSteps = 0;
    bool shown = false;
    for (auto _ : state) {
        CountedIdleWait(rig, hints);
        shown = rig.hinter->shown();
    }
    state.counters["steps"] = rig.mostSteps;
    state.counters["shown"] = hints && shown ? 1 : 0;
}
BENCHMARK(BM_MoveHintsIdleFrames)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
