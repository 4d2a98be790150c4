// The field view of a level's board on the recording GPU context, through the field harness.
// Each frame is the device's frame around the view's work; only the view's work is counted (the
// recording context's text of the replayed commands is not the view's).
// BM_FieldStillFrame: the demo level's 9 × 9 board standing still, its background cache built
// by the warm-up frames; the counted function is the view's frame (prerender pass and drawing),
// and the counter "draws" is the draw calls the frame sends. The board's pieces (the content
// view with its chip views) are hidden, so the frame is the background's: the chips' drawing
// has its own row (ChipViewsBenchmark). Run under callgrind with
// --toggle-collect='*CountedStillFrame*' for the instructions of a frame.
// BM_FieldMovingFrame/<board>: the demo level's 9 × 9 board and the 20 × 20 and 40 × 40 boards
// of tests/data/levels/play-20x20.match3 and play-40x40.match3, each level's loaded frame as
// the camera fits it; the counted function rebuilds the board layout (as the camera does when
// its loaded frame changes in flight) and draws the background, whose cache the rebuild left
// invalid, so the layout is drawn directly as while the camera moves; the counter "positions"
// is the loaded positions.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "display/render/Render2D.h"
#include "field/BoardFrame.h"
#include "match3/engine/Match3Engine.h"
#include "match3/game/field/background/FieldBackground.h"
#include "match3/game/field/background/FieldLayoutRender.h"
#include "support/FieldHarness.h"

namespace {

using match3::testsupport::FieldHarness;

constexpr const char* StillLevel = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";
using gemvale_bench::WarmUpFrames;

// A device frame of the widget's size around `work` (view, renderer); answers the draw calls.
template <class Work>
int DeviceFrame(FieldHarness& harness, Work work) {
    match3::GameFieldView& view = harness.view();
    return gemvale_bench::BoardFrame(
        harness, {0, 0, view.widgetWidth(), view.widgetHeight()},
        [&](kestrel::Render2D& render) { work(harness, view, render); });
}

inline void StillFrame(match3::GameFieldView& view, kestrel::Render2D& render) {
    view.prerender(render);
    view.prerenderDescendants(render);
    view.render(render);
}

__attribute__((noinline)) void CountedStillFrame(FieldHarness&, match3::GameFieldView& view,
                                                 kestrel::Render2D& render) {
    StillFrame(view, render);
}

__attribute__((noinline)) void WarmUpStillFrame(FieldHarness&, match3::GameFieldView& view,
                                                kestrel::Render2D& render) {
    StillFrame(view, render);
}

void BM_FieldStillFrame(benchmark::State& state) {
    FieldHarness harness;
    harness.setStageSize(540, 960);
    harness.start();
    harness.loadLevel(StillLevel);
    harness.view().content().setVisible(false);
    for (int i = 0; i < WarmUpFrames; ++i)
        DeviceFrame(harness, WarmUpStillFrame);
    int draws = 0;
    for (auto _ : state)
        draws = DeviceFrame(harness, CountedStillFrame);
    state.counters["draws"] = draws;
}
BENCHMARK(BM_FieldStillFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

inline void MovingFrame(FieldHarness& harness, match3::GameFieldView& view,
                        kestrel::Render2D& render) {
    match3::Match3Engine& engine = harness.engine();
    view.layoutRender().rebuild(&engine.field(), engine.level());
    view.fieldBackground().render(render);
}

__attribute__((noinline)) void CountedMovingFrame(FieldHarness& harness,
                                                  match3::GameFieldView& view,
                                                  kestrel::Render2D& render) {
    MovingFrame(harness, view, render);
}

__attribute__((noinline)) void WarmUpMovingFrame(FieldHarness& harness, match3::GameFieldView& view,
                                                 kestrel::Render2D& render) {
    MovingFrame(harness, view, render);
}

void BM_FieldMovingFrame(benchmark::State& state, const char* level) {
    FieldHarness harness;
    harness.setStageSize(540, 960);
    harness.start();
    harness.loadLevel(level);
    for (int i = 0; i < WarmUpFrames; ++i)
        DeviceFrame(harness, WarmUpMovingFrame);
    int draws = 0;
    for (auto _ : state)
        draws = DeviceFrame(harness, CountedMovingFrame);
    const match3::FieldFrame& frame = harness.camera().loadedFrame();
    state.counters["positions"] = static_cast<double>(frame.rows()) * frame.columns();
    state.counters["draws"] = draws;
}
BENCHMARK_CAPTURE(BM_FieldMovingFrame, 9x9, StillLevel)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FieldMovingFrame, 20x20, GEMVALE_TEST_DATA "/levels/play-20x20.match3")
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FieldMovingFrame, 40x40, GEMVALE_TEST_DATA "/levels/play-40x40.match3")
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
