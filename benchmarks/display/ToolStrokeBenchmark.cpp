// The snake tool's stroke against the cover puts it makes, in the canvas rig over the editor
// store (tests/data/editor-store) on the headless host's recording GPU context: a row of ten
// cells of colourless chips (argument 1) or of empty cells (argument 0), each report reloading
// its cell's view as the canvas widget does.
// BM_ToolSnakeStroke: the counted function is one stroke across the ten cells (the press, a
// move in every cell, the release, which lays the snake in one modify transaction, checked
// once at its close); the level is put back between strokes, uncounted.
// BM_ToolSnakeCoverPuts: the counted function puts the same ten pieces by modifyCover in one
// modify transaction, with their reports and the one check.
// Run under callgrind with --toggle-collect='*CountedSnake*' (benchmarks/display/measure.sh).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/ICanvasFieldReports.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"
#include "match3/editor/canvas/tool/ToolCoverSnake.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/Level.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverTemplateSet.h"
#include "match3/level/cover/CoverTypeSnake.h"
#include "support/CanvasRig.h"

namespace {

using testing_support::CanvasRig;

constexpr int32_t Length = 10;

// The widget's answer to a cell report, without a document: the cell's view reloaded.
class ReloadingReports final : public match3::ICanvasFieldReports {
public:
    explicit ReloadingReports(match3::CanvasField& field) : field_(field) {}
    void onCellModified(int32_t row, int32_t column, match3::Cell*, match3::Wave*) override {
        field_.reloadCell(row, column);
    }
    void onFieldCellModified(int32_t row, int32_t column, match3::Cell*) override {
        field_.reloadCell(row, column);
    }
    void onBorderModified(int32_t, int32_t, const match3::Side&, match3::CellBorder*,
                          match3::Wave*) override {}
    void onCornerModified(int32_t, int32_t, const match3::Side&) override {}
    void onLiquidModified(int32_t, int32_t, match3::LiquidCell*) override {}
    void onPortalModified(match3::Portal&) override {}
    void onFossilModified() override {}
    void onGeneratorAdded(match3::Generator&) override {}
    void onGeneratorRemoved(match3::Generator&) override {}
    void onGeneratorsModified() override {}
    void onZoneModified(match3::Zone&) override {}
    void onPadlockCellsEdited(match3::Padlock&, int32_t, int32_t) override {}
    void onActivePadlockChanged(match3::Padlock*) override {}
    void editGenerator(match3::Generator&) override {}
    void editCellWeight(match3::CellColorWeight*, int32_t, int32_t, match3::Cell&,
                        match3::Wave*) override {}
    void editChipSnailData(match3::ChipDataContainer&, int32_t, int32_t, match3::Cell&,
                           match3::Wave*) override {}

private:
    match3::CanvasField& field_;
};

struct SnakeBench {
    explicit SnakeBench(bool withChips)
        : withChips(withChips), rig(600, 200, CanvasRig::StoreFolder, CanvasRig::Gpu::Recording) {
        for (int32_t c = 0; c < Length; ++c)
            level.field.cells.getCell(0, c).type = &match3::CellType::Normal;
        restore();
        rig.field->reload(&level, false);
        rig.field->setScrollCenterXY(250, 25);
        rig.field->validate();
        rig.field->cellPrimitives = &cells;
        tool.select(*rig.field);
    }
    ~SnakeBench() {
        tool.deselect();
        rig.field->cellPrimitives = nullptr;
    }
    // Every cell back without covers, with a colourless chip or without one.
    void restore() {
        for (int32_t c = 0; c < Length; ++c) {
            match3::Cell& cell = level.field.cells.getCell(0, c);
            cell.covers.reset();
            cell.setChip(
                withChips ? match3::ChipTemplate::Make(
                                match3::ChipRegistry::Regulars().Normal(match3::Color::Colorless),
                                nullptr)
                          : nullptr);
        }
        rig.field->reload(&level, true);
        rig.field->validate();
    }

    bool withChips;
    CanvasRig rig;
    match3::Level level;
    ReloadingReports reports{*rig.field};
    match3::CanvasStructurePrimitives structure{*rig.field, reports};
    match3::CanvasCellPrimitives cells{*rig.field, reports, structure};
    match3::ToolCoverSnake tool;
};

__attribute__((noinline)) void CountedSnakeStroke(match3::ToolCoverSnake& tool) {
    tool.touching = true;
    tool.onTouchBegin(25, 25);
    for (int32_t c = 0; c < Length; ++c)
        tool.onTouchMove(c * 50.0 + 25, 25);
    tool.onTouchEnd((Length - 1) * 50.0 + 25, 25, false);
    tool.touching = false;
}

__attribute__((noinline)) void CountedSnakeCoverPuts(match3::CanvasCellPrimitives& cells) {
    using match3::CoverTypeSnake;
    cells.beginModify();
    for (int32_t c = 0; c < Length; ++c) {
        const int32_t type = c == 0            ? CoverTypeSnake::TYPE_TAIL
                             : c == Length - 1 ? CoverTypeSnake::TYPE_HEAD
                                               : CoverTypeSnake::TYPE_BODY;
        cells.modifyCover(0, c,
                          &CoverTypeSnake::Get(type, false, false, match3::Direction::Horizontal));
    }
    cells.endModify();
}

void BM_ToolSnakeStroke(benchmark::State& state) {
    SnakeBench bench(state.range(0) != 0);
    for (auto _ : state) {
        CountedSnakeStroke(bench.tool);
        state.PauseTiming();
        bench.restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ToolSnakeStroke)->Arg(1)->Arg(0)->Iterations(20);

void BM_ToolSnakeCoverPuts(benchmark::State& state) {
    SnakeBench bench(state.range(0) != 0);
    for (auto _ : state) {
        CountedSnakeCoverPuts(bench.cells);
        state.PauseTiming();
        bench.restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ToolSnakeCoverPuts)->Arg(1)->Arg(0)->Iterations(20);

}  // namespace
