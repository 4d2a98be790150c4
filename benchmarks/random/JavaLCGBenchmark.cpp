#include <benchmark/benchmark.h>

#include "random/JavaLCG.h"

namespace {

// A bound that is not a power of two, so every draw goes through the rejection test.
void BM_JavaLCG_NextInt(benchmark::State& state) {
    kestrel::JavaLCG rng(123, 456);
    for (auto _ : state)
        benchmark::DoNotOptimize(rng.nextInt(6));
}
BENCHMARK(BM_JavaLCG_NextInt);

void BM_JavaLCG_NextIntPowerOfTwo(benchmark::State& state) {
    kestrel::JavaLCG rng(123, 456);
    for (auto _ : state)
        benchmark::DoNotOptimize(rng.nextInt(1073741824));
}
BENCHMARK(BM_JavaLCG_NextIntPowerOfTwo);

}  // namespace
