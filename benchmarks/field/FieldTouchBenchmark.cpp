// A finger moving over the player's field, through the field harness: the demo level's board
// waiting for a move, the field's view in the scene at scale 1, a touch held down on a cell so
// that the swap mode has captured it. BM_FieldTouchMove: each counted call moves the touch by
// one pixel (within the swipe distance, so that nothing is swiped) through the scene
// container's input and runs its processing pass, which dispatches the "touch_move" to the
// field's router and the swap mode. Run under callgrind with --toggle-collect='*CountedTouchMove*'
// for the instructions of a move.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "display/scene/ISceneInput.h"
#include "display/scene/SceneContainer.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/interaction/GameFieldInteraction.h"
#include "match3/game/field/view/GameFieldView.h"
#include "support/FieldHarness.h"

namespace {

using match3::testsupport::FieldHarness;

constexpr const char* Level = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";
constexpr int Calls = 1000;

__attribute__((noinline)) void CountedTouchMove(kestrel::ISceneInput& input, int32_t id, double x,
                                                double y) {
    input.moveTouch(id, x, y);
    input.process();
}

void BM_FieldTouchMove(benchmark::State& state) {
    FieldHarness harness;
    harness.start();
    harness.loadGame(Level, 1);
    match3::GameField& field = harness.field();
    field.setInteractive(true);
    if (!harness.stepUntil(
            [&field] { return field.state() == match3::GameField::StateReadyForMove; })) {
        state.SkipWithError("the demo never waits for a move");
        return;
    }
    kestrel::SceneContainer& container = harness.scene();
    container.scene().appendChild(&harness.view());
    harness.view().setScale(1);
    harness.view().setCenter(0, 0);
    kestrel::ISceneInput& input = container.input();
    // Cell (2, 2) at the middle of the 800 × 600 view.
    const double x = 400 + 2 * 114;
    const double y = 300 + 2 * 114;
    const int32_t id = input.beginInput();
    input.moveTouch(id, x, y);
    input.beginTouch(id);
    input.process();
    if (field.interaction.swapInteraction().captureCell() == nullptr) {
        state.SkipWithError("the touch did not capture a cell");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < Calls; ++i)
            CountedTouchMove(input, id, x + (i & 1), y);
    }
    const bool captured = field.interaction.swapInteraction().captureCell() != nullptr;
    input.endTouch(id);
    input.endInput(id);
    input.process();
    harness.view().removeFromParent();
    if (!captured)
        state.SkipWithError("a move swiped");
}
BENCHMARK(BM_FieldTouchMove)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
