// The chip tool's drag against the chip puts it makes, on a 20 x 20 level of regular chips in
// the canvas rig (the editor store, the headless host's recording GPU context, the whole level
// in sight, every cell's view made): each edit's report reloads the cell's view, as the
// canvas widget's does.
// BM_ToolChipDrag: the counted function is a 40-cell drag of the chip tool (two rows of 20
// cells, one move each), red and blue by turns so that every move changes its cell.
// BM_ToolChipPuts: the counted function is the same 40 cells' modifyChipType with the same
// kinds, with their reports and view reloads, and nothing else.
// Run under callgrind with --toggle-collect='*CountedToolDrag*' or '*CountedChipPuts*'
// (benchmarks/display/measure.sh); the bound is 1.1 times the puts per cell.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/ICanvasFieldReports.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"
#include "match3/editor/canvas/tool/ToolChip.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/Level.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "support/CanvasRig.h"

namespace {

using testing_support::CanvasRig;

constexpr int32_t Side = 20;
constexpr int32_t Cells = 40;
constexpr int32_t Pixels = Side * 50;

// Reloads the view of each reported cell; every other report is dropped.
class ReloadingReports : public match3::ICanvasFieldReports {
public:
    explicit ReloadingReports(match3::CanvasField& field) : field_(field) {}
    void onCellModified(int32_t row, int32_t column, match3::Cell*, match3::Wave*) override {
        field_.reloadCell(row, column);
    }
    void onFieldCellModified(int32_t, int32_t, match3::Cell*) override {}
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

class Bench {
public:
    Bench() : rig(Pixels, Pixels, CanvasRig::StoreFolder, CanvasRig::Gpu::Recording) {
        for (int32_t r = 0; r < Side; ++r)
            for (int32_t c = 0; c < Side; ++c) {
                match3::Cell& cell = level.field.cells.getCell(r, c);
                cell.type = &match3::CellType::Normal;
                cell.setChip(match3::ChipTemplate::Make(
                    match3::ChipRegistry::Regulars().Normal(match3::Color::Green), nullptr));
            }
        rig.field->reload(&level, false);
        rig.field->setScrollCenterXY(Pixels / 2.0, Pixels / 2.0);
        rig.field->validate();
        rig.field->cellPrimitives = &cells;
    }
    ~Bench() { rig.field->cellPrimitives = nullptr; }

    match3::Level level;
    CanvasRig rig;
    ReloadingReports reports{*rig.field};
    match3::CanvasStructurePrimitives structure{*rig.field, reports};
    match3::CanvasCellPrimitives cells{*rig.field, reports, structure};
};

const match3::ChipType& Kind(int turn) {
    return match3::ChipRegistry::Regulars().Normal(turn % 2 ? match3::Color::Blue
                                                            : match3::Color::Red);
}

__attribute__((noinline)) void CountedToolDrag(match3::Tool& tool) {
    for (int32_t i = 0; i < Cells; ++i)
        tool.onTouchMove((i % Side) * 50.0 + 25, (i / Side) * 50.0 + 25);
}

__attribute__((noinline)) void CountedChipPuts(match3::CanvasCellPrimitives& cells,
                                               const match3::ChipType& kind) {
    for (int32_t i = 0; i < Cells; ++i)
        cells.modifyChipType(i / Side, i % Side, &kind);
}

void BM_ToolChipDrag(benchmark::State& state) {
    Bench bench;
    match3::ToolChip red(&Kind(0));
    match3::ToolChip blue(&Kind(1));
    match3::ToolChip* tools[] = {&red, &blue};
    for (match3::ToolChip* tool : tools) {
        tool->select(*bench.rig.field);
        tool->touching = true;
    }
    int turn = 0;
    for (auto _ : state)
        CountedToolDrag(*tools[turn++ % 2]);
}
BENCHMARK(BM_ToolChipDrag)->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_ToolChipPuts(benchmark::State& state) {
    Bench bench;
    int turn = 0;
    for (auto _ : state)
        CountedChipPuts(bench.cells, Kind(turn++));
}
BENCHMARK(BM_ToolChipPuts)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
