// The single-cell blocker views' frame on the recording GPU context, through the field harness
// over the board store: an n x n board of plain chips (the six colours in turn), each under a
// blocker of the mixed kinds below (a stone of one and of two layers, bounds of two layers,
// which draw their chain and its mirror image, honey, frozen, fizz of two layers, gum and a
// statue, in turn), each a cell-layer object around its blocker view at its cell. A frame is
// the field's pass (update and prerender of every object) and the content's drawing (the view
// container's prerender, sort and draw), with the whole board in the projection.
// BM_CoverViewFrame/<n>: the counted function is that frame; the counters are the draw calls of
// a frame ("draws") and the heap allocations of the counted frames ("allocations").
// BM_CoverTreeFrame/<n>: the same pictures at the same places as SpriteInstances under one
// display node, drawn by the renderer's prerender and render (what a display tree costs).
// BM_BeeNudge: the heap allocations of one nudge that wakes a bee ("nudge") and of ending it.
// Run under callgrind with --toggle-collect='*CountedCoverViewFrame*' (or
// '*CountedCoverTreeFrame*') for the instructions of a frame (benchmarks/field/measure.sh).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "count/CountingAllocator.h"
#include "display/render/Render2D.h"
#include "display/tree/DisplayObject.h"
#include "field/BoardFrame.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/cover/CoverViewBlocker.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "support/FieldHarness.h"

namespace {

using gemvale_bench::CellSize;
using gemvale_bench::Projection;
using match3::CoverViewBlocker;
using match3::testsupport::FieldHarness;

// The blockers in turn: view type, level, and the pictures the store draws for them (one
// picture per level; the bounds' second is mirrored).
struct Blocker {
    int32_t type, level;
    const char* picture;
    bool mirrored;
};
const Blocker Blockers[] = {
    {CoverViewBlocker::TYPE_STONE, 0, "CoverStone_1", false},
    {CoverViewBlocker::TYPE_STONE, 1, "CoverStone_2", false},
    {CoverViewBlocker::TYPE_BOUND, 1, "CoverBound_1", true},
    {CoverViewBlocker::TYPE_HONEY, 0, "CoverHoney_1", false},
    {CoverViewBlocker::TYPE_FROZEN, 0, "Frozen_1", false},
    {CoverViewBlocker::TYPE_FIZZPURPLE, 1, "CoverFizzPurple_2", false},
    {CoverViewBlocker::TYPE_GUM, 0, "CoverGum_1", false},
    {CoverViewBlocker::TYPE_STATUE, 0, "CoverStatue_1", false},
};
constexpr int32_t BlockerKinds = sizeof(Blockers) / sizeof(Blockers[0]);

const Blocker& BlockerAt(int32_t r, int32_t c, int32_t n) {
    return Blockers[(r * n + c) % BlockerKinds];
}

// The harness with an n x n board of plain chips under blockers at cells (0, 0) to
// (n - 1, n - 1).
struct Board {
    explicit Board(int32_t n) {
        harness.setStageSize(540, 540);
        harness.start();
        for (int32_t r = 0; r < n; ++r) {
            for (int32_t c = 0; c < n; ++c) {
                gemvale_bench::AddPlainChip(harness, r, c, n);
                const Blocker& b = BlockerAt(r, c, n);
                match3::CellLayerObject* cover = match3::CellLayerObject::Make(
                    *CoverViewBlocker::Make(b.type, b.level, false), 0);
                harness.field().addObject(*cover);
                cover->placeAtCellPosition(r, c);
            }
        }
    }

    FieldHarness harness;
};

__attribute__((noinline)) void CountedCoverViewFrame(FieldHarness& harness,
                                                     kestrel::Render2D& render) {
    harness.field().update(1.0 / 60);
    harness.view().content().render(render);
}

void BM_CoverViewFrame(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    Board board(n);
    gemvale_bench::CountViewFrames(state, board.harness, Projection::Cells(n, n),
                                   CountedCoverViewFrame);
}
BENCHMARK(BM_CoverViewFrame)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

__attribute__((noinline)) void CountedCoverTreeFrame(kestrel::DisplayObject& root,
                                                     kestrel::Render2D& render) {
    render.prerender(&root);
    render.render(&root);
}

void BM_CoverTreeFrame(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    // The board's harness for the same store, context and device; its objects stay off the tree.
    Board board(0);
    gemvale_bench::PictureTree tree(*board.harness.context().display());
    for (int32_t r = 0; r < n; ++r) {
        for (int32_t c = 0; c < n; ++c) {
            const double x = c * CellSize;
            const double y = r * CellSize;
            tree.add(gemvale_bench::PlainChipPicture(r, c, n), x, y);
            const Blocker& b = BlockerAt(r, c, n);
            const std::string picture = std::string("GameField.") + b.picture;
            tree.add(picture, x, y);
            if (b.mirrored)
                tree.add(picture, x, y, true);
        }
    }
    gemvale_bench::CountTreeFrames(state, board.harness, Projection::Cells(n, n), tree,
                                   CountedCoverTreeFrame);
}
BENCHMARK(BM_CoverTreeFrame)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

void BM_BeeNudge(benchmark::State& state) {
    Board board(0);
    match3::GameField& field = board.harness.field();
    match3::GameFieldResources& resources = board.harness.resources();
    // Every nudge wakes the bee.
    resources.gameConstants.HoneyBeeActiveChance = 2;
    CoverViewBlocker* view = CoverViewBlocker::Make(CoverViewBlocker::TYPE_HONEY, 0, true);
    long long nudge = 0;
    long long end = 0;
    for (auto _ : state) {
        const long long start = gemvale_bench::AllocationCount();
        view->nudge(field);
        nudge += gemvale_bench::AllocationCount() - start;
        const long long before = gemvale_bench::AllocationCount();
        view->updateCellLayerView(field, 1000);
        end += gemvale_bench::AllocationCount() - before;
    }
    state.counters["nudge"] = static_cast<double>(nudge);
    state.counters["end"] = static_cast<double>(end);
    view->dispose();
}
BENCHMARK(BM_BeeNudge)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
