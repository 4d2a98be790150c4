// The whole simulation of a fortune wheel's spin, as its making runs it: WheelModel::precompute
// of the seven-pin wheel from k = 4 at the largest speed below 40 radians per second (1,006
// recorded frames, the longest spin of the golden grid of starts). The counter "frames" is the
// recorded frames of one spin. Run under callgrind with --toggle-collect='*CountedWheelSpin*'.

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "match3/game/wheel/FortuneWheel.h"
#include "match3/game/wheel/WheelModel.h"

namespace {

__attribute__((noinline)) size_t CountedWheelSpin(match3::WheelModel& model) {
    return model.precompute(2 * std::numbers::pi / 7 * 4, std::nextafter(40.0, 0.0)).frames();
}

void BM_WheelSpin(benchmark::State& state) {
    match3::WheelModel model;
    for (double angle : match3::FortuneWheel::PinAngles)
        model.addPin(angle);
    size_t frames = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(frames = CountedWheelSpin(model));
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_WheelSpin)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
