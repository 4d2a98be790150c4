// Running animations and reactive invalidation at scale. The counted rows run a fixed number of
// iterations inside a noinline function, so that benchmarks/fx/measure.sh can take instructions
// per iteration from callgrind (--toggle-collect):
// - a frame of 10,000 timescales, each driving two set-layer interpolators (x and y of a
//   property pair) over one spline, in one list: the list's advance plus a render of every
//   animated property; the row also reports the heap allocations of the counted frames;
// - the invalidation of 1,000 valid derived values (x + i over one variable) by one change.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "adaptive/rx/RXOps.h"
#include "adaptive/rx/RXValues.h"
#include "count/CountingAllocator.h"
#include "fx/combinators/fxb.h"
#include "fx/list/FXList.h"
#include "fx/props/InterpProp.h"
#include "fx/props/NumberProperty.h"

namespace {

using namespace kestrel;

constexpr double FrameTime = 1.0 / 60;

// Animations that outlast every row's frames: 10,000 s each.
class RunningTimescales {
public:
    explicit RunningTimescales(int count) : props_(2 * count) {
        const EasingPtr path = fxb::spline({0.0, 40.0, 10.0, 75.0});
        for (int i = 0; i < count; ++i) {
            NumberProperty& x = props_[2 * i];
            NumberProperty& y = props_[2 * i + 1];
            list_.run(fxb::timescale(10000.0, fxb::pset(&x, path), fxb::pset(&y, path)));
        }
    }

    void frame() {
        list_.update(FrameTime);
        double sum = 0;
        for (NumberProperty& p : props_)
            sum += p.render();
        benchmark::DoNotOptimize(sum);
    }

private:
    std::vector<NumberProperty> props_;
    FXList list_;
};

__attribute__((noinline)) void CountedAnimationFrames(RunningTimescales& running,
                                                      benchmark::State& state) {
    for (auto _ : state)
        running.frame();
}

void BM_AnimationFrameCounted(benchmark::State& state) {
    RunningTimescales running(static_cast<int>(state.range(0)));
    for (int warm = 0; warm < 3; ++warm)
        running.frame();
    const long long before = gemvale_bench::AllocationCount();
    CountedAnimationFrames(running, state);
    state.counters["allocations"] = static_cast<double>(gemvale_bench::AllocationCount() - before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimationFrameCounted)->Arg(10000)->Iterations(20)->Unit(benchmark::kMicrosecond);

class DerivedValues {
public:
    explicit DerivedValues(int count) : source_(std::make_shared<RXVariable>(0.0)) {
        for (int i = 0; i < count; ++i)
            derived_.push_back(BinOp::Apply(RXValuePtr(source_), BinOp::Add, Value(double(i))));
    }
    void readAll() {
        double sum = 0;
        for (const RXValuePtr& d : derived_)
            sum += d->getValue().asNumber();
        benchmark::DoNotOptimize(sum);
    }
    void change() { source_->setValue(Value(++step_)); }

private:
    std::shared_ptr<RXVariable> source_;
    std::vector<RXValuePtr> derived_;
    double step_ = 0;
};

__attribute__((noinline)) void CountedInvalidation(DerivedValues& values) {
    values.change();
}

void BM_InvalidationCounted(benchmark::State& state) {
    DerivedValues values(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        values.readAll();  // every value valid again, each listening to the source
        state.ResumeTiming();
        CountedInvalidation(values);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InvalidationCounted)->Arg(1000)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
