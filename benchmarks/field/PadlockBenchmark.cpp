// The padlock clouds' speed figures. Icon placement: PadlockObject::PlaceIcon over a full
// square padlock of n x n cells (10, 20, 40), the counted function CountedIconPlacement, one
// placement per call. The cloud's drawing: one 6 x 6 padlock's cloud over the board store
// (its cloud tileset and internal pieces in the one atlas), drawn on the recording GPU context;
// the counter "draws" is the draw calls of one cloud's frame.
// Run under callgrind with --toggle-collect='*CountedIconPlacement*'.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/render/Render2D.h"
#include "display/scene/SceneContainer.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/padlock/PadlockObject.h"
#include "match3/game/field/padlock/PadlockView.h"
#include "platform/headless/RecordingGpuContext.h"
#include "render/RenderDevice.h"
#include "support/FieldHarness.h"

namespace {

using match3::PadlockObject;
using match3::testsupport::FieldHarness;

constexpr double CellSize = 114;

__attribute__((noinline)) PadlockObject::IconLocation CountedIconPlacement(
    const std::vector<PadlockObject::Cell>& cells) {
    return PadlockObject::PlaceIcon(cells);
}

void BM_PadlockIconPlacement(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    std::vector<PadlockObject::Cell> cells;
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < n; ++c)
            cells.push_back({r, c});
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            PadlockObject::IconLocation icon = CountedIconPlacement(cells);
            benchmark::DoNotOptimize(icon);
        }
    }
    state.counters["area"] = PadlockObject::PlaceIcon(cells).iconArea;
}
BENCHMARK(BM_PadlockIconPlacement)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

void BM_PadlockCloudDraws(benchmark::State& state) {
    constexpr int32_t Side = 6;
    FieldHarness harness;
    harness.setStageSize(720, 720);
    harness.start();
    match3::GameField& field = harness.field();
    match3::EnginePadlock padlock("cloud");
    for (int32_t r = 0; r < Side; ++r)
        for (int32_t c = 0; c < Side; ++c)
            padlock.addCell(r, c);
    PadlockObject* object = PadlockObject::Make(field, padlock);
    field.addObject(*object);
    for (int32_t r = 0; r < Side; ++r)
        for (int32_t c = 0; c < Side; ++c)
            object->addCell(r, c);
    kestrel::platform::RecordingGpuContext& gpu = *harness.host().render().context();
    kestrel::RenderDevice& device = harness.context().render_device();
    kestrel::Render2D& render = harness.scene().renderer();
    int draws = 0;
    for (auto _ : state) {
        field.update(1.0 / 60);
        object->prerender();
        object->view()->prerender();
        gpu.take();
        device.begin();
        render.begin();
        render.setOrtho2D(-CellSize, -CellSize, Side * CellSize, Side * CellSize);
        object->view()->render(&field, render);
        render.end();
        device.present();
        draws = 0;
        for (const std::string& line : gpu.take())
            draws += line.starts_with("draw ") ? 1 : 0;
    }
    state.counters["draws"] = draws;
    state.counters["pictures"] = static_cast<double>(object->view()->lastDraws().size());
    field.reset();
}
BENCHMARK(BM_PadlockCloudDraws)->Iterations(3)->Unit(benchmark::kMicrosecond);

}  // namespace
