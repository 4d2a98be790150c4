// Reading and resetting crafted levels (one cell with many tag marks, many level tags, many
// waves): the time per element stays the same from 10,000 to 160,000 elements.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "match3/level/CraftedLevels.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "utils/ByteArray.h"

namespace {

using match3::crafted::Shape;

// Each iteration reads the file into a level that holds it already, so the parser's reset
// of the previous content is part of the read.
void BM_ReadCrafted(benchmark::State& state, Shape shape) {
    const auto count = static_cast<int32_t>(state.range(0));
    const kestrel::ByteArray bytes = match3::crafted::file(shape, count);
    match3::LevelGenericParser parser;
    match3::Level level;
    parser.parseData(level, bytes);
    for (auto _ : state)
        parser.parseData(level, bytes);
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ResetCrafted(benchmark::State& state, Shape shape) {
    const auto count = static_cast<int32_t>(state.range(0));
    const kestrel::ByteArray bytes = match3::crafted::file(shape, count);
    match3::LevelGenericParser parser;
    match3::Level level;
    for (auto _ : state) {
        state.PauseTiming();
        parser.parseData(level, bytes);
        state.ResumeTiming();
        level.reset();
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}

#define GEMVALE_CRAFTED(fn, shape)             \
    BENCHMARK_CAPTURE(fn, shape, Shape::shape) \
        ->Arg(10000)                           \
        ->Arg(40000)                           \
        ->Arg(160000)                          \
        ->Unit(benchmark::kMillisecond)        \
        ->Complexity(benchmark::oN)

GEMVALE_CRAFTED(BM_ReadCrafted, Marks);
GEMVALE_CRAFTED(BM_ReadCrafted, Tags);
GEMVALE_CRAFTED(BM_ReadCrafted, Waves);
GEMVALE_CRAFTED(BM_ResetCrafted, Marks);
GEMVALE_CRAFTED(BM_ResetCrafted, Tags);
GEMVALE_CRAFTED(BM_ResetCrafted, Waves);

}  // namespace
