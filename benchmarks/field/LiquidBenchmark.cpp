// The liquid layers on the recording GPU context: an n x n board whose rows 1 to n - 1 are under
// water (level 0) and whose top row waits at level 1, so that every cell has a record (filled,
// a row of filled edges, a row of dry edges), played by an engine the field harness adopts;
// the renderer is given the engine's field and the field resources' liquid program.
// BM_LiquidFrame/<n>: the counted function is one update and one drawing of the renderer
// (instructions per cell); the counters are the records ("cells"), the draw calls of a frame
// ("draws") and the heap allocations of the counted frames ("allocations").
// BM_LiquidRise/<n>: the counted function is one rise over the active frame (instructions per
// cell); the counter is the records ("cells").
// BM_LiquidBubbles: 60 frames of the bubbles over a 9 x 9 board under water at their cap after
// warm-up; the counters are the bubbles ("bubbles") and the heap allocations of the counted
// frames ("allocations").
// Run under callgrind with --toggle-collect='*CountedLiquidFrame*' (or '*CountedLiquidRise*')
// (benchmarks/field/measure.sh).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "count/CountingAllocator.h"
#include "display/render/Render2D.h"
#include "field/BoardFrame.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/liquid/LiquidBubbleRenderer.h"
#include "match3/game/field/liquid/LiquidRenderer.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelInstance.h"
#include "match3/play/PlayFiles.h"
#include "support/FieldHarness.h"
#include "utils/ByteArray.h"

namespace {

using gemvale_bench::Projection;
using match3::testsupport::FieldHarness;

// The level text of the board: plain chips, rows 1 to n - 1 of liquid level 0, row 0 of
// level 1 (or every row of level 0), the zone "Start" over the whole board (the active frame).
std::string BoardText(int32_t n, bool allWet) {
    std::string cells, liquid;
    for (int32_t r = 0; r < n; ++r) {
        for (int32_t c = 0; c < n; ++c) {
            const std::string at =
                "\"row\":" + std::to_string(r) + ",\"column\":" + std::to_string(c);
            cells +=
                std::string(cells.empty() ? "" : ",") + "{" + at +
                ",\"chip\":{\"id\":\"normal\",\"color\":" + std::to_string(1 + (r + 2 * c) % 4) +
                "}}";
            liquid += std::string(liquid.empty() ? "" : ",") + "{\"row\":" + std::to_string(r) +
                      ",\"col\":" + std::to_string(c) +
                      ",\"level\":" + (r == 0 && !allWet ? "1" : "0") + ",\"type\":0}";
        }
    }
    return "{\"format\":\"G3VX\",\"version\":65536,\"info\":{\"colorset\":{\"colors\":[{\"id\":1},"
           "{\"id\":2},{\"id\":3},{\"id\":4}]},\"limit\":25,\"prelevel_delay\":0,\"mode\":"
           "\"tasks\",\"hintgravitymode\":null,\"tasks\":[{\"type\":\"red\",\"count\":30}]},"
           "\"tags\":[],\"field\":{\"cells\":[" +
           cells +
           "],\"borders\":[],\"portals\":[],\"corners\":[],\"generators\":[],\"fossils\":{},"
           "\"liquid\":{\"cells\":[" +
           liquid +
           "]}},\"script\":{\"main\":null,\"chunks\":[]},\"zones\":[{\"name\":"
           "\"Start\",\"r0\":0,\"c0\":0,\"r1\":" +
           std::to_string(n - 1) + ",\"c1\":" + std::to_string(n - 1) + "}]}";
}

struct Board {
    Board(int32_t n, bool allWet) {
        harness.setStageSize(540, 540);
        harness.start();
        instance.level = std::make_unique<match3::Level>();
        match3::LevelGenericParser().parseData(
            *instance.level, kestrel::ByteArray::fromString(BoardText(n, allWet)));
        harness.loadGame(instance, *constants);
        match3::GameFieldResources& resources = harness.resources();
        renderer.initializeFromEngine(harness.engine().field());
        renderer.setDrawSources(resources.liquidProgram.get(), 0, 0, 0);
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < n; ++c)
                renderer.onCellLoaded(r, c);
    }

    std::unique_ptr<match3::EngineConstants> constants =
        match3::PlayFiles::ReadConstants(FieldHarness::ConstantsFile);
    match3::LevelInstance instance;
    FieldHarness harness;
    match3::LiquidRenderer renderer{nullptr, 1, match3::SortLayer::LiquidLayerBack};
};

__attribute__((noinline)) void CountedLiquidFrame(match3::LiquidRenderer& renderer,
                                                  kestrel::Render2D& render) {
    renderer.update(1.0 / 60);
    renderer.render(nullptr, render);
}

__attribute__((noinline)) void CountedLiquidRise(match3::LiquidRenderer& renderer) {
    renderer.onLiquidIncreases(0, 0, 1);
}

void BM_LiquidFrame(benchmark::State& state) {
    const auto n = static_cast<int32_t>(state.range(0));
    Board board(n, false);
    gemvale_bench::CountFrames(
        state, board.harness, Projection::WithMargin(n),
        [&](kestrel::Render2D& render) { board.renderer.render(nullptr, render); },
        [&](kestrel::Render2D& render) { CountedLiquidFrame(board.renderer, render); });
    state.counters["cells"] = static_cast<double>(board.renderer.recordCount());
}
BENCHMARK(BM_LiquidFrame)->Arg(10)->Arg(20)->Arg(40)->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_LiquidRise(benchmark::State& state) {
    Board board(static_cast<int32_t>(state.range(0)), false);
    for (auto _ : state)
        CountedLiquidRise(board.renderer);
    state.counters["cells"] = static_cast<double>(board.renderer.recordCount());
}
BENCHMARK(BM_LiquidRise)->Arg(10)->Arg(20)->Arg(40)->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_LiquidBubbles(benchmark::State& state) {
    Board board(9, true);
    match3::LiquidBubbleRenderer bubbles(nullptr, match3::SortLayer::LiquidBubbles);
    bubbles.initializeFromEngine(board.harness.engine().field());
    const match3::FieldFrame& frame = board.harness.engine().field().activeFrame;
    for (int i = 0; i < 600; ++i) {
        bubbles.update(1.0 / 60, frame);
        bubbles.removeDead();
    }
    long long allocations = 0;
    for (auto _ : state) {
        const long long start = gemvale_bench::AllocationCount();
        for (int i = 0; i < 60; ++i) {
            bubbles.update(1.0 / 60, frame);
            bubbles.removeDead();
        }
        allocations += gemvale_bench::AllocationCount() - start;
    }
    state.counters["bubbles"] = static_cast<double>(bubbles.bubbles().size());
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_LiquidBubbles)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
