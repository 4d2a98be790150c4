// Writing and reading a large level file in both encodings: a 48 x 48 field with chips,
// covers, tiles, subchips, colour weights, tags, borders, corners, portals and generators,
// three waves of 240 cells each, zones, script chunks and special generators.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "match3/LargeLevel.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelWriter.h"
#include "utils/ByteArray.h"

namespace {

using namespace match3;

// The level is built on the first call and then shared by all benchmarks here. Each of them calls
// this before its timed loop, so building is never measured, and the level must not be changed by
// a benchmark, or the later ones would write another file.
Level& largeLevel() {
    static std::unique_ptr<Level> level = match3_bench::MakeLargeLevel();
    return *level;
}

void BM_LevelWriteCompressed(benchmark::State& state) {
    Level& level = largeLevel();
    LevelWriter writer;
    kestrel::ByteArray out;
    for (auto _ : state) {
        // Starting from an empty array each time makes the length after the loop the size of one
        // file, not of all iterations together.
        out.clear();
        writer.saveBinary(level, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["file_bytes"] = static_cast<double>(out.length());
}
BENCHMARK(BM_LevelWriteCompressed)->Unit(benchmark::kMillisecond);

void BM_LevelWriteSource(benchmark::State& state) {
    Level& level = largeLevel();
    LevelWriter writer;
    kestrel::ByteArray out;
    for (auto _ : state) {
        out.clear();
        writer.saveText(level, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["file_bytes"] = static_cast<double>(out.length());
    // Here bytes per second count the text written. The compressed benchmark reports only its file
    // size, so compare the two by time per iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(out.length()));
}
BENCHMARK(BM_LevelWriteSource)->Unit(benchmark::kMillisecond);

// The file is written once, untimed. parseData takes no hint of the encoding, so the same call
// serves both kinds of file. The level is reused: from the second iteration on, the time includes
// clearing what the previous read left in it.
void readBack(benchmark::State& state, bool compressed) {
    LevelWriter writer;
    kestrel::ByteArray file;
    if (compressed)
        writer.saveBinary(largeLevel(), file);
    else
        writer.saveText(largeLevel(), file);
    LevelGenericParser parser;
    Level level;
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.parseData(level, file));
    state.counters["file_bytes"] = static_cast<double>(file.length());
    // The rate is in bytes of the encoded file, so a compressed file shows a lower rate than a
    // text file that takes the same time to read.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.length()));
}

void BM_LevelReadCompressed(benchmark::State& state) {
    readBack(state, true);
}
BENCHMARK(BM_LevelReadCompressed)->Unit(benchmark::kMillisecond);

void BM_LevelReadSource(benchmark::State& state) {
    readBack(state, false);
}
BENCHMARK(BM_LevelReadSource)->Unit(benchmark::kMillisecond);

}  // namespace
