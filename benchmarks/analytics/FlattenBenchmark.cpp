// Flattening Facebook event parameters of 1,000 leaves: 100 records of ten plain values
// (numbers, texts, Booleans and a list of two) under the top record. A fixed iteration count,
// so that benchmarks/count/measure.sh can count instructions per leaf under callgrind.

#include <benchmark/benchmark.h>

#include <string>

#include "analytics/FacebookAnalyticsManager.h"

namespace {

kestrel::Value ThousandLeaves() {
    kestrel::Record top;
    for (int r = 0; r < 100; ++r) {
        kestrel::Record row;
        for (int k = 0; k < 8; ++k) {
            const std::string key = "field" + std::to_string(k);
            if (k % 3 == 0)
                row.append(key, r * 10 + k);
            else if (k % 3 == 1)
                row.append(key, "text");
            else
                row.append(key, k % 2 == 0);
        }
        row.append("pair", kestrel::ValueArray{r, "second"});
        top.append("row" + std::to_string(r), row);
    }
    return top;
}

void FacebookFlatten1000(benchmark::State& state) {
    const kestrel::Value params = ThousandLeaves();
    for (auto _ : state)
        benchmark::DoNotOptimize(kestrel::FacebookAnalyticsManager::Flatten(params));
}
BENCHMARK(FacebookFlatten1000)->Iterations(100);

}  // namespace
