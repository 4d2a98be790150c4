// The match screen's highlight overlay over a board frame on the recording GPU context: the
// 9 x 9 play level in the player's field widget with the overlay attached, drawn as the stage
// draws it (prerender, drawing, present).
// BM_OverlayBoardFrame/<n>: the counted function is one frame of the tree with n cells of the
// board highlighted at full strength (0: no highlight, the overlay draws nothing); the counter
// is the draw calls of a frame ("draws").
// Run under callgrind with --toggle-collect='*CountedOverlayFrame*'
// (benchmarks/field/measure.sh).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "match3/engine/field/FieldRegion.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/screen/OverlayRig.h"

namespace {

using match3::GameScreenOverlay;
using match3::testsupport::OverlayRig;

__attribute__((noinline)) int CountedOverlayFrame(OverlayRig& rig) {
    int draws = 0;
    for (const std::string& line : rig.commands())
        draws += line.starts_with("draw ") ? 1 : 0;
    return draws;
}

void BM_OverlayBoardFrame(benchmark::State& state) {
    OverlayRig rig;
    rig.play();
    const int32_t cells = static_cast<int32_t>(state.range(0));
    match3::FieldRegion region;
    for (int32_t i = 0; i < cells; ++i)
        region.add(i / 9, i % 9);
    if (cells > 0)
        rig.overlay->resetHighlight(GameScreenOverlay::PriorityScript, true, &region);
    rig.frame(0);
    // Warm-up: the device's buffers and the renderer's caches reach their working size.
    for (int i = 0; i < 8; ++i)
        rig.commands();
    int draws = 0;
    for (auto _ : state)
        draws = CountedOverlayFrame(rig);
    state.counters["draws"] = draws;
}
BENCHMARK(BM_OverlayBoardFrame)->Arg(0)->Arg(81)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
