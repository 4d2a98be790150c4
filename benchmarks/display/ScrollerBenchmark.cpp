// One scroller update in its costliest free step: coasting (deceleration) while pulled back
// into its bounds, right after a finger let go past the begin. The counted row runs a fixed
// number of updates inside CountedScrollerUpdates, so that callgrind gives instructions per
// update (at most 200; run it with LD_BIND_NOW=1, or the first calls' symbol lookups count).

#include <benchmark/benchmark.h>

#include "adaptive/ui/Scroller.h"

namespace {

using kestrel::Scroller;

// A long list let go 150 units past its begin while moving towards it.
Scroller Released() {
    Scroller s;
    s.setContainer(0, 800);
    s.setContent(0, 100000);
    s.resetScroll(100);
    s.capture();
    for (int i = 0; i < 10; ++i) {
        s.moveCapture(-40);
        s.update(1.0 / 60);
    }
    s.releaseCapture();
    return s;
}

void BM_ScrollerUpdate(benchmark::State& state) {
    Scroller s = Released();
    for (auto _ : state) {
        s.update(1.0 / 60);
        benchmark::DoNotOptimize(s.getOffset());
    }
}
BENCHMARK(BM_ScrollerUpdate);

__attribute__((noinline)) void CountedScrollerUpdates(Scroller& s, benchmark::State& state) {
    for (auto _ : state) {
        s.update(1.0 / 60);
        benchmark::DoNotOptimize(s.getOffset());
    }
}

void BM_ScrollerUpdateCounted(benchmark::State& state) {
    Scroller s = Released();
    CountedScrollerUpdates(s, state);
}
BENCHMARK(BM_ScrollerUpdateCounted)->Iterations(20);

}  // namespace
