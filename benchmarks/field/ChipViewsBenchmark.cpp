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
#include <vector>

#include "count/CountingAllocator.h"
#include "display/atlas/DisplayCollection.h"
#include "display/render/Render2D.h"
#include "display/scene/SceneContainer.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/level/Color.h"
#include "platform/headless/RecordingGpuContext.h"
#include "render/RenderDevice.h"
#include "render/VertexBufferProvider.h"
#include "support/FieldHarness.h"

namespace {

using match3::testsupport::FieldHarness;

constexpr double CellSize = 114;
constexpr int WarmUpFrames = 2 * kestrel::BufferAllocator::PIPELINE_LENGTH;
const char* const ColourNames[] = {"Purple", "Blue", "Green", "Orange", "Red", "Yellow"};

// The harness with an n x n board of plain chips at cells (0, 0) to (n - 1, n - 1).
struct Board {
    explicit Board(int32_t n) : size(n) {
        harness.setStageSize(540, 540);
        harness.start();
        for (int32_t r = 0; r < n; ++r) {
            for (int32_t c = 0; c < n; ++c) {
                const match3::Color* colour = match3::Color::Exacts[static_cast<size_t>(
                    (r * n + c) % match3::Color::COLORS_EXACT_COUNT)];
                match3::ChipObject* chip = match3::ChipFactory::createChipFromLook(
                    match3::ChipLook{match3::ChipLook::Kind::Normal, colour, false, 0});
                harness.field().addObject(*chip);
                chip->placeAtCellPosition(r, c);
            }
        }
    }

    // A device frame around `work` (renderer) with the whole board in the projection; answers
    // the draw calls.
    template <class Work>
    int frame(Work work) {
        kestrel::platform::RecordingGpuContext& gpu = *harness.host().render().context();
        kestrel::RenderDevice& device = harness.context().render_device();
        kestrel::Render2D& render = harness.scene().renderer();
        gpu.take();
        device.begin();
        render.begin();
        const double half = CellSize / 2;
        render.setOrtho2D(-half, -half, size * CellSize - half, size * CellSize - half);
        work(render);
        render.end();
        device.present();
        int draws = 0;
        for (const std::string& line : gpu.take())
            draws += line.starts_with("draw ") ? 1 : 0;
        return draws;
    }

    int32_t size;
    FieldHarness harness;
};

__attribute__((noinline)) void CountedChipViewFrame(FieldHarness& harness,
                                                    kestrel::Render2D& render) {
    harness.field().update(1.0 / 60);
    harness.view().content().render(render);
}

void BM_ChipViewFrame(benchmark::State& state) {
    Board board(static_cast<int32_t>(state.range(0)));
    FieldHarness& harness = board.harness;
    for (int i = 0; i < WarmUpFrames; ++i)
        // The counted function's work, not through it (the two would be folded into one).
        board.frame([&](kestrel::Render2D& render) {
            harness.field().update(1.0 / 60);
            harness.view().content().render(render);
        });
    int draws = 0;
    long long allocations = 0;
    for (auto _ : state) {
        // Only the counted work: the recording context's text of the commands is not the frame's.
        draws = board.frame([&](kestrel::Render2D& render) {
            const long long start = gemvale_bench::AllocationCount();
            CountedChipViewFrame(harness, render);
            allocations += gemvale_bench::AllocationCount() - start;
        });
    }
    state.counters["draws"] = draws;
    state.counters["allocations"] = static_cast<double>(allocations);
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
    FieldHarness& harness = board.harness;
    board.size = n;
    kestrel::DisplayCollection& symbols = *harness.context().display();
    kestrel::DisplayObjectRef root = kestrel::DisplayObject::Make();
    std::vector<kestrel::DisplayObjectRef> pictures;
    for (int32_t r = 0; r < n; ++r) {
        for (int32_t c = 0; c < n; ++c) {
            kestrel::DisplayObjectRef picture =
                symbols.create(std::string("GameField.ChipRegular_") +
                               ColourNames[(r * n + c) % match3::Color::COLORS_EXACT_COUNT]);
            picture->transform().setPosition(c * CellSize, r * CellSize);
            root->appendChild(picture.get());
            pictures.push_back(picture);
        }
    }
    for (int i = 0; i < WarmUpFrames; ++i)
        board.frame([&](kestrel::Render2D& render) {
            render.prerender(root.get());
            render.render(root.get());
        });
    int draws = 0;
    long long allocations = 0;
    for (auto _ : state) {
        draws = board.frame([&](kestrel::Render2D& render) {
            const long long start = gemvale_bench::AllocationCount();
            CountedChipTreeFrame(*root, render);
            allocations += gemvale_bench::AllocationCount() - start;
        });
    }
    state.counters["draws"] = draws;
    state.counters["allocations"] = static_cast<double>(allocations);
    root->dispose();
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
