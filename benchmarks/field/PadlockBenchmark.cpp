// The padlock clouds' speed figures. Icon placement: PadlockObject::PlaceIcon over a full
// square padlock of n x n cells (10, 20, 40), the counted function CountedIconPlacement, one
// placement per call. The cloud's drawing: one 6 x 6 padlock's cloud over the board store
// (its cloud tileset and internal pieces in the one atlas), drawn on the recording GPU context;
// the counter "draws" is the draw calls of one cloud's frame. Flights: 200 pickups of the
// board store's "Generic" template (its trail and flight effects not in the store: empty
// animations, no particles) flying towards a score-bar target far away, so that none arrives;
// the counted function CountedFlightsUpdate is one PickupController::updateGame, ten per
// iteration after warm-up; the counter "allocations" is the heap allocations of the counted
// updates. Run under callgrind with --toggle-collect='*CountedIconPlacement*' or
// '*CountedFlightsUpdate*'.

#include <benchmark/benchmark.h>

#include "count/CountingAllocator.h"

#include <cstdint>
#include <string>
#include <vector>

#include "display/render/Render2D.h"
#include "display/scene/SceneContainer.h"
#include "field/BoardFrame.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/padlock/PadlockObject.h"
#include "match3/game/field/padlock/PadlockView.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupInstance.h"
#include "match3/game/field/pickup/ScoreBarTarget.h"
#include "match3/game/field/view/GameFieldView.h"
#include "support/FieldHarness.h"

namespace {

using match3::PadlockObject;
using match3::testsupport::FieldHarness;

using gemvale_bench::CellSize;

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
    int draws = 0;
    for (auto _ : state) {
        field.update(1.0 / 60);
        object->prerender();
        object->view()->prerender();
        draws = gemvale_bench::BoardFrame(
            harness, {-CellSize, -CellSize, Side * CellSize, Side * CellSize},
            [&](kestrel::Render2D& render) { object->view()->render(&field, render); });
    }
    state.counters["draws"] = draws;
    state.counters["pictures"] = static_cast<double>(object->view()->lastDraws().size());
    field.reset();
}
BENCHMARK(BM_PadlockCloudDraws)->Iterations(3)->Unit(benchmark::kMicrosecond);

constexpr int Flights = 200;
constexpr int UpdatesPerIteration = 10;

__attribute__((noinline)) void CountedFlightsUpdate(match3::PickupController& layer, double dt) {
    layer.updateGame(dt);
}

void BM_PickupFlights(benchmark::State& state) {
    FieldHarness harness;
    harness.setStageSize(720, 720);
    harness.start();
    match3::GameField& field = harness.field();
    auto layer = kestrel::DisplayObject::Make<match3::PickupController>(harness.resources());
    layer->initialize(false);
    harness.view().appendChild(layer.get());
    match3::ScoreBarTarget bar(1000000);
    harness.view().appendChild(bar.getPickupTarget());
    // Far enough that no flight arrives during the run.
    bar.setPosition(1.0e6, 0);
    for (int i = 0; i < Flights; ++i) {
        match3::PickupInstance::Request request;
        request.field = &field;
        request.id = "Generic";
        request.score = 1;
        request.x = (i % 20) * CellSize;
        request.y = (i / 20) * CellSize;
        layer->pickup(request, bar);
    }
    const double dt = 1.0 / 60;
    for (int i = 0; i < 20; ++i)
        layer->updateGame(dt);
    long long allocations = 0;
    for (auto _ : state) {
        for (int i = 0; i < UpdatesPerIteration; ++i) {
            const long long start = gemvale_bench::AllocationCount();
            CountedFlightsUpdate(*layer, dt);
            allocations += gemvale_bench::AllocationCount() - start;
        }
    }
    state.counters["flights"] = static_cast<double>(layer->pickupCount());
    state.counters["allocations"] = static_cast<double>(allocations);
    layer->removeFromParent();
    layer->dispose();
    bar.dispose();
}
BENCHMARK(BM_PickupFlights)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
