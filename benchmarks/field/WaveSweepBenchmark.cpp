// A level wave over a whole loaded board: every chip of an N x N square of the 40 x 40 board of
// tests/data/levels/play-40x40.match3 (N = 9, 20 and 40, the square loaded in place of the
// camera's frame) replaced by a plain chip, reported to the field between the wave's begin and
// end as the engine does. The counted function CountedWaveBatch is one batch: the old objects'
// destruction, the new hidden objects with their spawn effects (the board store's
// "WaveDestroyChip" and "WaveSpawnRegular") and the end's sweep. Between batches the engine
// chips are swapped back and the effects are played out, neither counted. The counter
// "pieces" is the chips one batch replaces. Run under callgrind with
// --toggle-collect='*CountedWaveBatch*'.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "support/FieldHarness.h"

namespace {

using match3::testsupport::FieldHarness;

constexpr const char* Level = GEMVALE_TEST_DATA "/levels/play-40x40.match3";
constexpr double Frame = 1.0 / 60;

struct Replacement {
    match3::EngineCell* cell;
    match3::Chip* shown;
    match3::Chip* spare;
};

__attribute__((noinline)) void CountedWaveBatch(match3::GameField& field,
                                                const std::vector<Replacement>& pieces) {
    field.onWaveGenerationBegin(nullptr);
    for (const Replacement& piece : pieces)
        field.onWaveReplacedChip(piece.cell, piece.shown, piece.spare, false);
    field.onWaveGenerationEnd();
}

void BM_WaveSweep(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    FieldHarness harness;
    harness.setStageSize(540, 960);
    harness.start();
    harness.loadLevel(Level);
    match3::GameField& field = harness.field();
    const match3::FieldFrame loaded = harness.camera().loadedFrame();
    for (int32_t r = loaded.minRow; r <= loaded.maxRow; ++r)
        for (int32_t c = loaded.minColumn; c <= loaded.maxColumn; ++c)
            field.cells().unloadCell(r, c);
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c)
            field.cells().loadCell(r, c);
    field.update(Frame, false);

    match3::Field& board = harness.engine().field();
    std::vector<Replacement> pieces;
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c) {
            match3::EngineCell* cell = board.getActiveCell(r, c);
            if (cell && cell->currentChip && cell->currentChip == cell->incomingChip)
                pieces.push_back({cell, cell->currentChip, match3::NormalChip::Make(board)});
        }
    // The engine applies the whole wave before it reports it.
    auto swapIn = [&] {
        for (Replacement& piece : pieces) {
            piece.cell->extractChip(board);
            piece.cell->putChip(board, piece.spare);
        }
    };
    // The sweep's effects played out and the dead objects gone.
    auto settle = [&] {
        for (int i = 0; i < 4; ++i)
            field.update(1e4, false);
        for (Replacement& piece : pieces)
            std::swap(piece.shown, piece.spare);
    };
    for (auto _ : state) {
        state.PauseTiming();
        swapIn();
        state.ResumeTiming();
        CountedWaveBatch(field, pieces);
        state.PauseTiming();
        settle();
        state.ResumeTiming();
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
    for (Replacement& piece : pieces) {
        piece.cell->extractChip(board);
        piece.cell->putChip(board, piece.shown);
        piece.spare->dispose();
    }
}
BENCHMARK(BM_WaveSweep)->Arg(9)->Arg(20)->Arg(40)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
