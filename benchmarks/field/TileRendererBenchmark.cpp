// The ground's tile renderer on the recording GPU context, through the field harness over the
// board store: the presenter's golden renderer (one tileset, one atlas) with an n x n area of
// cells in its grid, each held by one object of level 0 with its tile request.
// BM_TileRebuild/<n>: the counted function is one invalidation and the next drawing, which
// rebuilds the grid's corners (instructions per node); the counters are the nodes ("nodes"),
// the draw calls of a frame ("draws") and the heap allocations of the counted runs
// ("allocations").
// BM_TileRedraw/<n>: the counted function is a drawing without an invalidation (instructions
// per corner); the counters are the corners ("corners"), the corner random values made
// ("randoms", once per corner and level used), the draw calls of a frame ("draws") and the
// heap allocations of the counted drawings ("allocations").
// Run under callgrind with --toggle-collect='*CountedTileRebuild*' (or '*CountedTileRedraw*')
// (benchmarks/field/measure.sh).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "count/CountingAllocator.h"
#include "display/render/Render2D.h"
#include "field/BoardFrame.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/tile/GroundRenderers.h"
#include "match3/game/field/tile/ITiledObject.h"
#include "match3/game/field/tile/TileRenderer.h"
#include "match3/game/field/tile/TileRendererNode.h"
#include "support/FieldHarness.h"

namespace {

using gemvale_bench::Projection;
using match3::testsupport::FieldHarness;

struct Piece final : match3::ITiledObject {
    int32_t getLevel() const override { return 0; }
    bool getTileStatus() const override { return true; }
};

struct Area {
    explicit Area(int32_t n) : size(n) {
        harness.setStageSize(540, 540);
        harness.start();
        match3::TileRenderer& tiles = harness.field().ground().goldenTiles;
        pieces.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
        for (int32_t r = 0; r < n; ++r)
            for (int32_t c = 0; c < n; ++c)
                tiles.acquireTile(r, c).acquire(pieces[static_cast<size_t>(r * n + c)], true);
    }

    ~Area() {
        match3::TileRenderer& tiles = harness.field().ground().goldenTiles;
        for (int32_t r = 0; r < size; ++r)
            for (int32_t c = 0; c < size; ++c)
                tiles.getTile(r, c)->release(pieces[static_cast<size_t>(r * size + c)], true);
    }

    match3::TileRenderer& tiles() { return harness.field().ground().goldenTiles; }

    int32_t size;
    FieldHarness harness;
    std::vector<Piece> pieces;
};

__attribute__((noinline)) void CountedTileRebuild(match3::TileRenderer& tiles,
                                                  match3::GameField& field,
                                                  kestrel::Render2D& render) {
    tiles.invalidate();
    tiles.render(&field, render);
}

__attribute__((noinline)) void CountedTileRedraw(match3::TileRenderer& tiles,
                                                 match3::GameField& field,
                                                 kestrel::Render2D& render) {
    tiles.render(&field, render);
}

void BM_TileRebuild(benchmark::State& state) {
    Area area(static_cast<int32_t>(state.range(0)));
    match3::GameField& field = area.harness.field();
    gemvale_bench::CountFrames(
        state, area.harness, Projection::WithMargin(area.size),
        [&](kestrel::Render2D& render) {
            area.tiles().invalidate();
            area.tiles().render(&field, render);
        },
        [&](kestrel::Render2D& render) { CountedTileRebuild(area.tiles(), field, render); });
    state.counters["nodes"] = static_cast<double>(area.tiles().nodeCount());
}
BENCHMARK(BM_TileRebuild)->Arg(10)->Arg(20)->Arg(40)->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_TileRedraw(benchmark::State& state) {
    Area area(static_cast<int32_t>(state.range(0)));
    match3::GameField& field = area.harness.field();
    gemvale_bench::CountFrames(
        state, area.harness, Projection::WithMargin(area.size),
        [&](kestrel::Render2D& render) { area.tiles().render(&field, render); },
        [&](kestrel::Render2D& render) { CountedTileRedraw(area.tiles(), field, render); });
    state.counters["corners"] = static_cast<double>(area.tiles().spots().size());
    state.counters["randoms"] = static_cast<double>(area.tiles().randomValueCount());
}
BENCHMARK(BM_TileRedraw)->Arg(10)->Arg(20)->Arg(40)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
