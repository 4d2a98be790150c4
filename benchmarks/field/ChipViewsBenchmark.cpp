// The chip views' frame on the recording GPU context, through the field harness over the board
// store: an n x n board of plain chips (the six colours in turn, one atlas), each a chip object
// of the chip factory at its cell. A frame is the field's pass (update and prerender of every
// object) and the content's drawing (the view container's prerender, sort and draw), with the
// whole board in the projection.
// BM_ChipViewFrame/<n>: the counted function is that frame; the counters are the draw calls of
// a frame ("draws") and the heap allocations of the counted frames ("allocations").
// BM_ChipTreeFrame/<n>: the same pictures at the same places as SpriteInstances under one
// display node, drawn by the renderer's prerender and render (what a display tree costs).
// BM_ChipMakeDispose: the heap allocations of 1,000 rounds of making a plain chip object with
// the factory, adding it to the field and disposing of it, after a warm-up round.
// Run under callgrind with --toggle-collect='*CountedChipViewFrame*' (or
// '*CountedChipTreeFrame*') for the instructions of a frame (benchmarks/field/measure.sh).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "count/CountingAllocator.h"
#include "display/render/Render2D.h"
#include "display/tree/DisplayObject.h"
#include "field/BoardFrame.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/level/Color.h"
#include "support/FieldHarness.h"

namespace {

using gemvale_bench::CellSize;
using gemvale_bench::Projection;
using match3::testsupport::FieldHarness;

// The harness with an n x n board of plain chips at cells (0, 0) to (n - 1, n - 1).
struct Board {
    explicit Board(int32_t n) {
        harness.setStageSize(540, 540);
        harness.start();
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < n; ++c)
                gemvale_bench::AddPlainChip(harness, r, c, n);
    }

    FieldHarness harness;
};

__attribute__((noinline)) void CountedChipViewFrame(FieldHarness& harness,
                                                    kestrel::Render2D& render) {
    harness.field().update(1.0 / 60);
    harness.view().content().render(render);
}

void BM_ChipViewFrame(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    Board board(n);
    gemvale_bench::CountViewFrames(state, board.harness, Projection::Cells(n, n),
                                   CountedChipViewFrame);
}
BENCHMARK(BM_ChipViewFrame)
    ->Arg(9)
    ->Arg(18)
    ->Arg(36)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

__attribute__((noinline)) void CountedChipTreeFrame(kestrel::DisplayObject& root,
                                                    kestrel::Render2D& render) {
    render.prerender(&root);
    render.render(&root);
}

void BM_ChipTreeFrame(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    // The board's harness for the same store, context and device; its chips stay off the tree.
    Board board(0);
    gemvale_bench::PictureTree tree(*board.harness.context().display());
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c)
            tree.add(gemvale_bench::PlainChipPicture(r, c, n), c * CellSize, r * CellSize);
    gemvale_bench::CountTreeFrames(state, board.harness, Projection::Cells(n, n), tree,
                                   CountedChipTreeFrame);
}
BENCHMARK(BM_ChipTreeFrame)
    ->Arg(9)
    ->Arg(18)
    ->Arg(36)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

void MakeAndDispose(match3::GameField& field) {
    match3::ChipObject* chip = match3::ChipFactory::createChipFromLook(
        match3::ChipLook{match3::ChipLook::Kind::Normal, &match3::Color::Red, false, 0});
    field.addObject(*chip);
    chip->placeAtCellPosition(0, 0);
    field.removeObject(*chip);
}

void BM_ChipMakeDispose(benchmark::State& state) {
    Board board(0);
    match3::GameField& field = board.harness.field();
    MakeAndDispose(field);
    long long allocations = 0;
    for (auto _ : state) {
        const long long start = gemvale_bench::AllocationCount();
        for (int i = 0; i < 1000; ++i)
            MakeAndDispose(field);
        allocations += gemvale_bench::AllocationCount() - start;
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_ChipMakeDispose)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
