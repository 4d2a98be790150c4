// The editor canvas's edits on the headless host's recording GPU context: the canvas widget
// over an editor context (records and files in memory) showing tests/data/levels/play-20x20.match3
// in the canvas rig's display collection, at zoom 1 with the whole level in sight.
// BM_CanvasPaintedCell: the counted function paints one cell's chip through the widget's cell
// primitive (the primitive, its report, the document's mark and the field's reloads of the
// cell view, its four borders and four corners) while a touch's autocommit lock is held, so
// no commit runs; the cell and the colour change every iteration.
// BM_CanvasCellReloads: the counted function is those view reloads alone.
// BM_CanvasStroke/1 and /40: one touch's stroke of 1 or 40 painted cells (a row and a column
// of the level in turn) under its own lock, whose release commits the document once; counter
// "snapshots" per stroke.
// Run under callgrind with --toggle-collect='*CountedCanvas...*' (benchmarks/display/measure.sh).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "adaptive/ui/FixedBlockAt.h"
#include "display/scene/SceneContainer.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "match3/editor/canvas/CanvasWidget.h"
#include "match3/editor/context/Context.h"
#include "match3/editor/fs/EditorDesktopFS.h"
#include "match3/level/Cell.h"
#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "platform/headless/MemoryLocalFiles.h"
#include "platform/headless/ScriptedFileDialog.h"
#include "support/CanvasRig.h"
#include "support/MemoryRecords.h"
#include "utils/ByteArray.h"

namespace {

using testing_support::CanvasRig;

constexpr int32_t Pixels = 20 * 50;

kestrel::ByteArray ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return kestrel::ByteArray::fromString(bytes);
}

class EditBench {
public:
    EditBench()
        : rig(Pixels, Pixels, CanvasRig::StoreFolder, CanvasRig::Gpu::Recording),
          previousRecords_(kestrel::platform::LocalRecords::install(&records_)) {
        context = std::make_unique<match3::Context>(
            std::make_unique<match3::EditorDesktopFS>(files_, &dialog_,
                                                      [](const std::vector<std::string>&) {}),
            match3::Context::Settings{});
        kestrel::Scene& scene = rig.context().container()->scene();
        widget = kestrel::DisplayObject::Make<match3::CanvasWidget>(*context, &rig.context());
        scene.appendChild(widget.get());
        widget->assignBlock(kestrel::testsupport::FixedBlockAt(&scene, 0, 0, Pixels, Pixels, 1));
        kestrel::DisplayObjectUpdateList::Update(&scene, 0.016);
        // The widget follows the context's reloads from its making on.
        context->loadLevelFromBinary(ReadFile(GEMVALE_TEST_DATA "/levels/play-20x20.match3"));
        if (!context->currentLevel() || !widget->field().getLevelCellAtIfExist(19, 19))
            throw std::runtime_error("the 20 x 20 level did not load");
        widget->field().setScrollCenterXY(Pixels / 2.0, Pixels / 2.0);
        widget->field().validate();
    }
    ~EditBench() {
        widget->removeFromParent();
        widget.reset();
        context.reset();
        kestrel::platform::LocalRecords::install(previousRecords_);
    }

    // The chip of the next colour, so that every paint changes the cell.
    const match3::ChipType* nextChip() {
        turn_ = (turn_ + 1) % 6;
        return &match3::ChipRegistry::Regulars().Normal(*match3::Color::Exacts[turn_]);
    }

    CanvasRig rig;
    std::unique_ptr<match3::Context> context;
    kestrel::DisplayRef<match3::CanvasWidget> widget;

private:
    kestrel::testsupport::MemoryRecords records_;
    kestrel::platform::LocalRecords* previousRecords_;
    kestrel::platform::MemoryLocalFiles files_;
    kestrel::platform::ScriptedFileDialog dialog_;
    size_t turn_ = 0;
};

__attribute__((noinline)) void CountedCanvasPaintedCell(match3::CanvasWidget& widget, int32_t row,
                                                        int32_t column,
                                                        const match3::ChipType* chip) {
    widget.cellPrimitives().modifyChipType(row, column, chip);
}

void BM_CanvasPaintedCell(benchmark::State& state) {
    EditBench bench;
    bench.context->addAutocommitLock();
    int32_t i = 0;
    for (int warm = 0; warm < 40; ++warm, ++i)
        bench.widget->cellPrimitives().modifyChipType(i / 20 % 20, i % 20, bench.nextChip());
    for (auto _ : state) {
        CountedCanvasPaintedCell(*bench.widget, i / 20 % 20, i % 20, bench.nextChip());
        ++i;
    }
    bench.context->removeAutocommitLock();
}
BENCHMARK(BM_CanvasPaintedCell)->Iterations(20)->Unit(benchmark::kMicrosecond);

__attribute__((noinline)) void CountedCanvasCellReloads(match3::CanvasField& field, int32_t row,
                                                        int32_t column) {
    field.reloadCell(row, column);
}

void BM_CanvasCellReloads(benchmark::State& state) {
    EditBench bench;
    match3::CanvasField& field = bench.widget->field();
    int32_t i = 0;
    for (int warm = 0; warm < 40; ++warm, ++i)
        field.reloadCell(i / 20 % 20, i % 20);
    for (auto _ : state) {
        CountedCanvasCellReloads(field, i / 20 % 20, i % 20);
        ++i;
    }
}
BENCHMARK(BM_CanvasCellReloads)->Iterations(20)->Unit(benchmark::kMicrosecond);

// One touch's stroke: the lock taken, the cells painted along a row (and down a column past
// 20), the lock released, which commits.
void Stroke(EditBench& bench, int32_t cells, int32_t line) {
    bench.context->addAutocommitLock();
    for (int32_t k = 0; k < cells; ++k) {
        const int32_t row = k < 20 ? line % 20 : k - 20;
        const int32_t column = k < 20 ? k : line % 20;
        bench.widget->cellPrimitives().modifyChipType(row, column, bench.nextChip());
    }
    bench.context->removeAutocommitLock();
}

__attribute__((noinline)) void CountedCanvasStroke(EditBench& bench, int32_t cells, int32_t line) {
    Stroke(bench, cells, line);
}

void BM_CanvasStroke(benchmark::State& state) {
    EditBench bench;
    const auto cells = static_cast<int32_t>(state.range(0));
    int32_t line = 0;
    for (int warm = 0; warm < 3; ++warm)
        Stroke(bench, cells, line++);
    const int32_t before = bench.context->document().history().savedStates();
    int32_t strokes = 0;
    for (auto _ : state) {
        CountedCanvasStroke(bench, cells, line++);
        ++strokes;
    }
    state.counters["snapshots"] =
        static_cast<double>(bench.context->document().history().savedStates() - before) / strokes;
}
BENCHMARK(BM_CanvasStroke)->Arg(1)->Arg(40)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
