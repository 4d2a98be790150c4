// A blast pattern applied on the board of tests/data/levels/play-40x40.match3 through the field
// harness, with a square of 9 × 9 cells loaded: a pattern of 7 × 7 cells (one with a jump for
// every other wave) at the square's centre. The counted function is BlastPattern::apply; the
// pushes it starts run out in a frame that is not counted. The counter "pushed" is the chips
// one apply pushes. Run under callgrind with --toggle-collect='*CountedBlastApply*'.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "data/Value.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/trigger/BlastPattern.h"
#include "support/FieldHarness.h"

namespace {

using match3::testsupport::FieldHarness;

constexpr const char* Level = GEMVALE_TEST_DATA "/levels/play-40x40.match3";
constexpr double Frame = 1.0 / 60;

kestrel::Record Wave(const char* key, double delay, double jump) {
    return kestrel::Record{{"key", std::string(key)},
                           {"time", 0.4},
                           {"delay", delay},
                           {"distance", 0.2},
                           {"jump", jump}};
}

match3::BlastPattern Pattern() {
    match3::BlastPattern pattern;
    pattern.parseData(match3::GameConstants(),
                      kestrel::Record{{"id", std::string("Bomb")},
                                      {"pattern", std::string("ABCD\nBBCD\nCCCD\nDDDD")},
                                      {"waves", kestrel::Value(kestrel::ValueArray{
                                                    Wave("A", 0, 0), Wave("B", 0.05, 0.1),
                                                    Wave("C", 0.1, 0), Wave("D", 0.15, 0.1)})}});
    return pattern;
}

__attribute__((noinline)) void CountedBlastApply(const match3::BlastPattern& pattern,
                                                 match3::GameField& field,
                                                 const match3::EngineCell& origin,
                                                 match3::Match3Engine& engine) {
    pattern.apply(field, origin, engine);
}

void BM_BlastApply(benchmark::State& state) {
    FieldHarness harness;
    harness.setStageSize(540, 960);
    harness.start();
    harness.loadLevel(Level);
    match3::GameField& field = harness.field();
    const match3::FieldFrame loaded = harness.camera().loadedFrame();
    for (int32_t r = loaded.minRow; r <= loaded.maxRow; ++r)
        for (int32_t c = loaded.minColumn; c <= loaded.maxColumn; ++c)
            field.cells().unloadCell(r, c);
    for (int32_t r = 0; r < 9; ++r)
        for (int32_t c = 0; c < 9; ++c)
            field.cells().loadCell(r, c);
    field.update(Frame, false);
    match3::Match3Engine& engine = field.requireEngine();
    const match3::EngineCell* origin = engine.field().getActiveCell(4, 4);
    if (!origin) {
        state.SkipWithError("the level has no active cell at 4, 4");
        return;
    }
    const match3::BlastPattern pattern = Pattern();
    size_t pushed = 0;
    for (auto _ : state) {
        const size_t before = field.fxList.size();
        CountedBlastApply(pattern, field, *origin, engine);
        pushed = field.fxList.size() - before;
        field.update(1.0, false);
    }
    state.counters["pushed"] = static_cast<double>(pushed);
}
BENCHMARK(BM_BlastApply)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
