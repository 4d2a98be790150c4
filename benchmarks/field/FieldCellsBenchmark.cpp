// The field's streaming of loaded cells, on the 40 × 40 board of
// tests/data/levels/play-40x40.match3 through the field harness, with a square of N × N cells
// loaded at the board's corner in place of the camera's frame (N = 9, 18 and 36).
// BM_FieldCellsAtRest/<N>: one frame of the field at rest (its objects' pass, the queue empty);
// the counted function is the field's update. BM_FieldCellsReload/<N>: the square unloaded and
// loaded again, then the queued cells validated, as a reload does; the objects released are
// removed by a frame that is not counted. Run under callgrind with --toggle-collect on
// '*CountedCellsAtRest*' or '*CountedCellsReload*'.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "support/FieldHarness.h"

namespace {

using match3::testsupport::FieldHarness;

constexpr const char* Level = GEMVALE_TEST_DATA "/levels/play-40x40.match3";
constexpr double Frame = 1.0 / 60;

void ForSquare(int32_t n, auto step) {
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c)
            step(r, c);
}

// The harness with only the square loaded.
void LoadSquare(FieldHarness& harness, int32_t n) {
    harness.setStageSize(540, 960);
    harness.start();
    harness.loadLevel(Level);
    match3::GameField& field = harness.field();
    const match3::FieldFrame loaded = harness.camera().loadedFrame();
    for (int32_t r = loaded.minRow; r <= loaded.maxRow; ++r)
        for (int32_t c = loaded.minColumn; c <= loaded.maxColumn; ++c)
            field.cells().unloadCell(r, c);
    ForSquare(n, [&](int32_t r, int32_t c) { field.cells().loadCell(r, c); });
    field.update(Frame, false);
    field.update(Frame, false);
}

__attribute__((noinline)) void CountedCellsAtRest(match3::GameField& field) {
    field.update(Frame, false);
}

__attribute__((noinline)) void CountedCellsReload(match3::GameField& field, int32_t n) {
    ForSquare(n, [&](int32_t r, int32_t c) { field.cells().unloadCell(r, c); });
    ForSquare(n, [&](int32_t r, int32_t c) { field.cells().loadCell(r, c); });
    field.cells().validateCells();
}

void BM_FieldCellsAtRest(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    FieldHarness harness;
    LoadSquare(harness, n);
    for (auto _ : state)
        CountedCellsAtRest(harness.field());
    state.counters["objects"] = static_cast<double>(harness.field().objectCount());
}
BENCHMARK(BM_FieldCellsAtRest)
    ->Arg(9)
    ->Arg(18)
    ->Arg(36)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

void BM_FieldCellsReload(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    FieldHarness harness;
    LoadSquare(harness, n);
    for (auto _ : state) {
        CountedCellsReload(harness.field(), n);
        harness.field().update(Frame, false);
    }
    state.counters["objects"] = static_cast<double>(harness.field().objectCount());
}
BENCHMARK(BM_FieldCellsReload)
    ->Arg(9)
    ->Arg(18)
    ->Arg(36)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
