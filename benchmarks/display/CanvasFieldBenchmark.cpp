// The editor canvas field's frames on the headless host's recording GPU context, over the
// editor store (tests/data/editor-store) in the canvas rig: a level of regular chips (the six
// colours in turn), each under a single-cell cover (stone, honey, frozen, bounds, leaf and gum
// in turn), in a field of 50 pixels a column at zoom 1 with the level's first row and column at
// its top-left corner. The field renders one column and one row beyond its right and bottom
// edges: a view of 20 columns holds 21 columns of positions.
// BM_CanvasStillFrame: a 20 x 20 level in a 1000 x 1000 field (the whole level in sight); the
// counted function is a frame with nothing changed (the field's validation, prerender and
// render); counter "allocations" (the heap allocations of the counted frames) and "draws".
// BM_CanvasTreeFrame: the same pictures at the same places (every sprite the field's views
// draw, and each cell's stamp) as SpriteInstances under one display node, drawn by the
// renderer's prerender and render: what the pictures cost as a display list.
// BM_CanvasScroll/N: a view of N columns and N rows over a level of N rows and N + 2 columns,
// so that both places of the scroll have cells in every rendered column, scrolled by one
// column to the right and back by turns, the counted function being the frame after the
// scroll: its validation makes the N views of the column that comes into sight, gives back
// the N of the column that leaves, and decides the borders and corners around both; then the
// field is drawn. Counter "allocations" after warm-up.
// BM_CanvasFullRedraw/N: the same view over the same level at the scroll's first place, its
// frame after the field dropped every view (a reload of the level): the views of all N x
// (N + 1) rendered cells made anew and drawn.
// Run under callgrind with --toggle-collect='*CountedCanvas...*' (benchmarks/display/measure.sh).
// The warm-up frames run the same work outside the counted functions, so that callgrind
// collects only the counted frames.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "count/CountingAllocator.h"
#include "display/render/Render2D.h"
#include "display/sprite/SpriteInstance.h"
#include "display/tree/DisplayObject.h"
#include "match3/editor/canvas/CanvasResources.h"
#include "match3/editor/canvas/objects/CanvasCell.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "platform/headless/RecordingGpuContext.h"
#include "render/RenderDevice.h"
#include "render/VertexBufferProvider.h"
#include "support/CanvasRig.h"

namespace {

using testing_support::CanvasRig;

constexpr int32_t Side = 20;
// The device's vertex buffers are made over as many frames as its pipeline is long and
// reused after that.
constexpr int WarmUpFrames = 2 * kestrel::BufferAllocator::PIPELINE_LENGTH;

std::unique_ptr<match3::Level> ChipsAndCovers(int32_t rows, int32_t columns) {
    using match3::CoverRegistry;
    auto level = std::make_unique<match3::Level>();
    const match3::CoverTypeBlocker* covers[] = {&CoverRegistry::Stone(0),  &CoverRegistry::Honey(0),
                                                &CoverRegistry::Frozen(0), &CoverRegistry::Bound(1),
                                                &CoverRegistry::Leaf(0),   &CoverRegistry::Gum()};
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            match3::Cell& cell = level->field.cells.getCell(r, c);
            cell.type = &match3::CellType::Normal;
            const auto turn = static_cast<size_t>((r * Side + c) % 6);
            cell.setChip(match3::ChipTemplate::Make(
                match3::ChipRegistry::Regulars().Normal(*match3::Color::Exacts[turn]), nullptr));
            cell.covers.put(match3::CoverTemplate::Make(*covers[(turn + r) % 6]));
        }
    return level;
}

// The canvas rig on the recording context, a view of `side` columns and rows, with the
// level's first cell at its top-left corner.
class Bench {
public:
    explicit Bench(int32_t side = Side, int32_t columns = Side)
        : pixels(side * 50),
          X(pixels / 2.0),
          Y(pixels / 2.0),
          level(ChipsAndCovers(side, columns)),
          rig(pixels, pixels, CanvasRig::StoreFolder, CanvasRig::Gpu::Recording) {
        rig.field->reload(level.get(), false);
        rig.field->setScrollCenterXY(X, Y);
    }

    // A device frame around `work`; answers its draw calls (the recording's text is taken
    // outside the work).
    template <class Work>
    int frame(Work work) {
        kestrel::platform::RecordingGpuContext& gpu = *rig.host().render().context();
        kestrel::RenderDevice& device = rig.context().render_device();
        kestrel::Render2D& render = rig.context().container()->renderer();
        gpu.take();
        device.begin();
        render.begin();
        render.setOrtho2D(0, 0, pixels, pixels);
        work(render);
        render.end();
        device.present();
        int draws = 0;
        for (const std::string& line : gpu.take())
            draws += line.starts_with("draw ") ? 1 : 0;
        return draws;
    }

    const int32_t pixels;
    // The scroll centre with the level's first cell at the top-left corner.
    const double X, Y;
    std::unique_ptr<match3::Level> level;
    CanvasRig rig;
};

// The field's frame: validation, prerender and render.
void FieldFrame(match3::CanvasField& field, kestrel::Render2D& render) {
    field.validate();
    field.prerender(render);
    field.prerenderDescendants(render);
    field.render(render);
}

__attribute__((noinline)) void CountedCanvasStillFrame(match3::CanvasField& field,
                                                       kestrel::Render2D& render) {
    FieldFrame(field, render);
}

// Warm-up frames of `warm` (the counted function's work, not through it, so that callgrind
// collects only the counted frames), then one frame of `counted` per iteration with its
// allocations.
template <class Warm, class Counted>
void CountFrames(benchmark::State& state, Bench& bench, Warm warm, Counted counted) {
    for (int i = 0; i < WarmUpFrames; ++i)
        bench.frame(warm);
    int draws = 0;
    long long allocations = 0;
    for (auto _ : state)
        draws = bench.frame([&](kestrel::Render2D& render) {
            const long long start = gemvale_bench::AllocationCount();
            counted(render);
            allocations += gemvale_bench::AllocationCount() - start;
        });
    state.counters["draws"] = draws;
    state.counters["allocations"] = static_cast<double>(allocations);
}

void BM_CanvasStillFrame(benchmark::State& state) {
    Bench bench;
    match3::CanvasField& field = *bench.rig.field;
    CountFrames(
        state, bench, [&](kestrel::Render2D& render) { FieldFrame(field, render); },
        [&](kestrel::Render2D& render) { CountedCanvasStillFrame(field, render); });
}
BENCHMARK(BM_CanvasStillFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

using Pictures = std::vector<std::pair<kestrel::SpriteTemplatePtr, kestrel::Matrix2D>>;

// The template of a picture that is a SpriteInstance, none otherwise.
kestrel::SpriteTemplatePtr SpriteOf(kestrel::DisplayObject* object) {
    auto* sprite = dynamic_cast<kestrel::SpriteInstance*>(object);
    return sprite ? sprite->getTemplate() : nullptr;
}

// Every picture drawn below the object, at its matrix relative to the top (accumulated), in
// drawing order: the SpriteInstances, and each cell view's stamp, which it draws itself.
void CollectPictures(kestrel::DisplayObject& parent, const kestrel::Matrix2D& above,
                     const match3::CanvasResources& resources, Pictures& out) {
    for (kestrel::DisplayObject* child = parent.firstChild(); child; child = child->nextSibling()) {
        if (!child->visible())
            continue;
        kestrel::Matrix2D matrix;
        above.append(child->transform().matrix(), matrix);
        if (auto* cell = dynamic_cast<match3::CanvasCell*>(child)) {
            const bool odd = ((cell->row + cell->column) & 1) != 0;
            out.push_back(
                {SpriteOf((odd ? resources.cellLight : resources.cellDark).get()), matrix});
        }
        if (kestrel::SpriteTemplatePtr sprite = SpriteOf(child))
            out.push_back({sprite, matrix});
        CollectPictures(*child, matrix, resources, out);
    }
}

__attribute__((noinline)) void CountedCanvasTreeFrame(kestrel::DisplayObject& root,
                                                      kestrel::Render2D& render) {
    render.prerender(&root);
    render.render(&root);
}

void BM_CanvasTreeFrame(benchmark::State& state) {
    Bench bench;
    bench.frame([&](kestrel::Render2D& render) { FieldFrame(*bench.rig.field, render); });
    Pictures sprites;
    CollectPictures(*bench.rig.field, kestrel::Matrix2D::Identity, bench.rig.resources, sprites);
    kestrel::DisplayObjectRef root = kestrel::DisplayObject::Make();
    std::vector<kestrel::DisplayObjectRef> pictures;
    for (const auto& [symbol, matrix] : sprites) {
        kestrel::DisplayRef<kestrel::SpriteInstance> picture =
            kestrel::SpriteInstance::Make(symbol);
        picture->transform().setMatrix(matrix);
        root->appendChild(picture.get());
        pictures.push_back(picture);
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
    CountFrames(
        state, bench,
        [&](kestrel::Render2D& render) {
            render.prerender(root.get());
            render.render(root.get());
        },
        [&](kestrel::Render2D& render) { CountedCanvasTreeFrame(*root, render); });
    root->dispose();
}
BENCHMARK(BM_CanvasTreeFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

// The scroll to x and the frame after it.
__attribute__((noinline)) void CountedCanvasScroll(match3::CanvasField& field, double x, double y,
                                                   kestrel::Render2D& render) {
    field.setScrollCenterXY(x, y);
    FieldFrame(field, render);
}

__attribute__((noinline)) void CountedCanvasFullRedraw(match3::CanvasField& field,
                                                       match3::Level& level,
                                                       kestrel::Render2D& render) {
    field.reload(&level, false);
    FieldFrame(field, render);
}

// The scroll's view: N columns over a level of N + 2, at its first place.
Bench ScrollBench(const benchmark::State& state) {
    const auto side = static_cast<int32_t>(state.range(0));
    return Bench(side, side + 2);
}

void BM_CanvasScroll(benchmark::State& state) {
    Bench bench = ScrollBench(state);
    match3::CanvasField& field = *bench.rig.field;
    bool right = false;
    // One column to the right and back by turns.
    const auto next = [&] {
        right = !right;
        return bench.X + (right ? 50 : 0);
    };
    CountFrames(
        state, bench,
        [&](kestrel::Render2D& render) {
            field.setScrollCenterXY(next(), bench.Y);
            FieldFrame(field, render);
        },
        [&](kestrel::Render2D& render) { CountedCanvasScroll(field, next(), bench.Y, render); });
}
BENCHMARK(BM_CanvasScroll)->Arg(Side)->Arg(2 * Side)->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_CanvasFullRedraw(benchmark::State& state) {
    Bench bench = ScrollBench(state);
    match3::CanvasField& field = *bench.rig.field;
    CountFrames(
        state, bench,
        [&](kestrel::Render2D& render) {
            field.reload(bench.level.get(), false);
            FieldFrame(field, render);
        },
        [&](kestrel::Render2D& render) { CountedCanvasFullRedraw(field, *bench.level, render); });
}
BENCHMARK(BM_CanvasFullRedraw)
    ->Arg(Side)
    ->Arg(2 * Side)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
