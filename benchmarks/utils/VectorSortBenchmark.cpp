/*
 * Times VectorSort on the same 1,000 unordered records in each iteration. The sort changes its
 * vector in place, so a fresh copy is made while the timer is paused; without it, later iterations
 * would sort sorted data.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "utils/VectorSort.h"

namespace {

struct Record {
    int32_t key;
    int32_t id;
};

// 1,000 records with keys 0 to 15, so most comparisons meet ties.
std::vector<Record> makeRecords() {
    std::vector<Record> records;
    for (uint32_t i = 0; i < 1000; ++i) {
        // The product wraps at 32 bits and the shift keeps its top four: i = 1 gives key 9, i = 2
        // gives 3.
        records.push_back({static_cast<int32_t>((i * 2654435761u) >> 28), static_cast<int32_t>(i)});
    }
    return records;
}

void BM_VectorSort_1000Records(benchmark::State& state) {
    const std::vector<Record> input = makeRecords();
    std::vector<Record> work;
    for (auto _ : state) {
        state.PauseTiming();
        work = input;
        state.ResumeTiming();
        kestrel::VectorSort::Sort(work, [](const Record& a, const Record& b) {
            return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0);
        });
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_VectorSort_1000Records);

}  // namespace
