// The frames of the views that keep moving on their own, on the recording GPU context through the
// field harness over the board store, once warm: a frame is the field's pass (update and
// prerender of every object) and the content's drawing (the view container's prerender, sort
// and draw), with the whole board in the projection.
// BM_MechanismFrame/0: the liquid bubbles over the liquid board (tests/data/levels/
// views-liquid.match3) after ten seconds of play, at their cap.
// BM_MechanismFrame/1: the trap pointers on the mechanisms board (tests/data/levels/
// views-mechanisms-shown.match3): two trap marks on the bear's road, the nearer one's pointer
// shown, its effect running.
// BM_MechanismFrame/2: four dig markers on the four sides of a zone of the same board, sliding
// to the next zone (the wind-up and the run forward, their particle effects spawning).
// The counters are the draw calls of a frame ("draws"), the heap allocations of the counted
// frames ("allocations") and what is on the board ("shown": bubbles, trap pointers shown, dig
// markers still moving at the end).
// Run by benchmarks/field/measure.sh, which reads the allocations.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "display/render/Render2D.h"
#include "field/BoardFrame.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/field/decor/DecorSet.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/decor/DecorObjectSet.h"
#include "match3/game/field/decor/DigMarkerObject.h"
#include "match3/game/field/liquid/LiquidBubbleRenderer.h"
#include "match3/game/field/liquid/LiquidLayers.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"

namespace {

using gemvale_bench::Projection;
using match3::testsupport::FieldHarness;

constexpr const char* LiquidLevel = GEMVALE_TEST_DATA "/levels/views-liquid.match3";
constexpr const char* MechanismsLevel = GEMVALE_TEST_DATA "/levels/views-mechanisms-shown.match3";
constexpr double Dt = 1.0 / 60;

__attribute__((noinline)) void CountedMechanismFrame(FieldHarness& harness,
                                                     kestrel::Render2D& render) {
    harness.field().update(Dt);
    harness.view().content().render(render);
}

void BM_MechanismFrame(benchmark::State& state) {
    const auto kind = state.range(0);
    FieldHarness harness;
    harness.setStageSize(540, 540);
    harness.start();
    harness.loadGame(kind == 0 ? LiquidLevel : MechanismsLevel);
    match3::Field& board = harness.engine().field();
    std::vector<match3::Decor*> traps;
    std::vector<match3::DigMarkerObject*> markers;
    if (kind == 0) {
        for (int i = 0; i < 600; ++i)
            harness.step(Dt);
    } else if (kind == 1) {
        for (const int32_t column : {2, 5}) {
            match3::Decor* decor = match3::Decor::Make(match3::DecorType::TrapPointer, -1, column);
            decor->addRef();
            traps.push_back(decor);
            board.decor().add(board, decor);
        }
        for (int i = 0; i < 60; ++i)
            harness.step(Dt);
    } else {
        for (const match3::Side* side : {&match3::Side::Top, &match3::Side::Right,
                                         &match3::Side::Bottom, &match3::Side::Left}) {
            match3::DigMarkerObject* marker = match3::DigMarkerObject::Make(2, 2, 3, 3, *side);
            harness.field().addObject(*marker);
            markers.push_back(marker);
        }
        harness.step(Dt);
        for (match3::DigMarkerObject* marker : markers)
            marker->advance(2, 4, 3, 5);
        // Into the run forward, where the particle effects spawn most.
        for (int i = 0; i < 15; ++i)
            harness.step(Dt);
    }
    gemvale_bench::CountViewFrames(
        state, harness, Projection::WithMargin(9),
        [](FieldHarness& h, kestrel::Render2D& render) { CountedMechanismFrame(h, render); });
    double shown = 0;
    if (kind == 0) {
        shown = static_cast<double>(harness.field().handlers().liquids().bubbles.bubbles().size());
    } else if (kind == 1) {
        for (match3::Decor* decor : traps)
            if (const match3::TrapDecorHolder* trap = harness.field().decorSet.trapOf(*decor))
                shown += trap->object() != nullptr ? 1 : 0;
    } else {
        for (const match3::DigMarkerObject* marker : markers)
            shown += marker->motion().phase != match3::DigMarkerObject::MovePhaseIdle ? 1 : 0;
    }
    state.counters["shown"] = shown;
    harness.field().reset();
    for (match3::Decor* decor : traps)
        decor->removeRef();
}
BENCHMARK(BM_MechanismFrame)->DenseRange(0, 2)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
