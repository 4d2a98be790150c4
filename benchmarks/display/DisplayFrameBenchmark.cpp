// A whole display frame (input pass, update, drawing through the 2D renderer into the
// recording GPU context) at 1,000, 4,000 and 16,000 nodes. The counted rows run a fixed number
// of frames inside CountedFrames, so that benchmarks/display/measure.sh can take instructions
// per frame from callgrind; each fourfold step should stay within 4.4 times.

#include <benchmark/benchmark.h>

#include "display/support/FrameRig.h"

namespace {

using kestrel::testsupport::FrameRig;

void BM_DisplayFrame(benchmark::State& state) {
    FrameRig rig(static_cast<int>(state.range(0)));
    for (auto _ : state)
        rig.frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DisplayFrame)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

__attribute__((noinline)) void CountedFrames(FrameRig& rig, benchmark::State& state) {
    for (auto _ : state)
        rig.frame();
}

void BM_DisplayFrameCounted(benchmark::State& state) {
    FrameRig rig(static_cast<int>(state.range(0)));
    for (int warm = 0; warm < 3; ++warm)
        rig.frame();
    CountedFrames(rig, state);
}
BENCHMARK(BM_DisplayFrameCounted)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
