// The collector covers' views' frame on the recording GPU context, through the field harness
// over the speed figures' board store (tests/data/field-bench-store): the board of nine big
// jewel boxes of 9 jewels, nine baths of 8 ducks and nine full bookshelves over plain chips
// (tests/tools/level_fixtures.py, "bench-collectors"), loaded as a game and settled. A frame is
// the field's pass (update and prerender of every object) and the content's drawing (the view
// container's prerender, sort and draw), with the whole board in the projection. The store has
// pictures of every piece: the jewel boxes' in the board atlas, the baths' and bookshelves' in
// an atlas of the collectors' own.
// BM_CollectorViewFrame: the counted function is that frame; the counters are the draw calls of
// a frame ("draws") and the heap allocations of the counted frames ("allocations").
// BM_CollectorTreeFrame: the pictures that frame draws, at the matrices it draws them with (read
// once from a frame of the same board with every picture of the store recording its draws), as
// SpriteInstances under one display node, drawn by the renderer's prerender and render (what a
// display tree costs); the counter "pictures" is how many.
// BM_CollectorHit: one hit each on a jewel box, a bath and a bookshelf (a jewel, a duck and a
// book leaving) after a first such round has run out; the counters are the heap allocations of
// the three hits ("hit"; of each: "jewel", "duck", "book") and of the frames that play them
// out ("frames"). The measured round is CountedCollectorHit.
// Run under callgrind with --toggle-collect='*CountedCollectorViewFrame*' (or
// '*CountedCollectorTreeFrame*') for the instructions of a frame (benchmarks/field/measure.sh),
// and with --toggle-collect='*CountedCollectorHit*' for those of the measured hits.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "count/CountingAllocator.h"
#include "display/render/Render2D.h"
#include "display/tree/DisplayObject.h"
#include "field/BoardFrame.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverJewelBoxPiece.h"
#include "match3/engine/field/cover/TwoByTwoCollectors.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/level/cover/CoverLayer.h"
#include "math/Matrix2D.h"
#include "support/FieldHarness.h"
#include "support/RecordingPictures.h"

namespace {

using gemvale_bench::Projection;
using match3::testsupport::FieldHarness;

constexpr const char* BenchStore = GEMVALE_TEST_DATA "/field-bench-store";
constexpr const char* Level = GEMVALE_TEST_DATA "/levels/bench-collectors.match3";
constexpr int32_t Rows = 19;
constexpr int32_t Columns = 9;
constexpr int SettleFrames = 30;
constexpr int HitFrames = 120;
constexpr double Dt = 1.0 / 60;

const Projection WholeBoard = Projection::Cells(Rows, Columns);

// The harness with the board loaded and settled; the pictures whose names begin with one of
// `recorded` note their draws.
struct Board {
    explicit Board(std::vector<std::string> recorded = {}) {
        harness.recordedPictures = std::move(recorded);
        harness.setStageSize(540, 540);
        harness.start();
        harness.loadGame(Level);
        for (int i = 0; i < SettleFrames; ++i)
            harness.step(Dt);
    }

    void frame(kestrel::Render2D& render) {
        harness.field().update(Dt);
        harness.view().content().render(render);
    }

    // The main piece of the cover of the layer within the size x size block from (row, column).
    template <class Piece>
    Piece& coverAt(int32_t row, int32_t column, int32_t size, int32_t layer) {
        match3::Field& field = harness.field().requireEngine().field();
        for (int32_t r = row; r < row + size; ++r)
            for (int32_t c = column; c < column + size; ++c)
                if (match3::EngineCell* cell = field.getAnyCell(r, c))
                    if (auto* piece = dynamic_cast<Piece*>(cell->covers.find(layer));
                        piece && piece->isMainPiece())
                        return *piece;
        throw std::logic_error("no collector at " + std::to_string(row) + ", " +
                               std::to_string(column));
    }

    FieldHarness harness{BenchStore, FieldHarness::Gpu::Headless};
};

__attribute__((noinline)) void CountedCollectorViewFrame(FieldHarness& harness,
                                                         kestrel::Render2D& render) {
    harness.field().update(Dt);
    harness.view().content().render(render);
}

void BM_CollectorViewFrame(benchmark::State& state) {
    Board board;
    gemvale_bench::CountViewFrames(state, board.harness, WholeBoard, CountedCollectorViewFrame);
}
BENCHMARK(BM_CollectorViewFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

__attribute__((noinline)) void CountedCollectorTreeFrame(kestrel::DisplayObject& root,
                                                         kestrel::Render2D& render) {
    render.prerender(&root);
    render.render(&root);
}

// The pictures a settled frame of the board draws and their matrices, each picture of the
// store noting its draws; the tree needs no knowledge of how each view lays its pictures out.
std::vector<kestrel::testing::RecordingPictures::Draw> DrawnPictures() {
    Board recording({"GameField."});
    for (int i = 0; i < gemvale_bench::WarmUpFrames; ++i)
        gemvale_bench::BoardFrame(recording.harness, WholeBoard,
                                  [&](kestrel::Render2D& render) { recording.frame(render); });
    recording.harness.pictures().take();
    gemvale_bench::BoardFrame(recording.harness, WholeBoard,
                              [&](kestrel::Render2D& render) { recording.frame(render); });
    return recording.harness.pictures().take();
}

void BM_CollectorTreeFrame(benchmark::State& state) {
    const std::vector<kestrel::testing::RecordingPictures::Draw> drawn = DrawnPictures();
    // The board's harness for the same store, context and device; its views stay off the tree.
    Board board;
    gemvale_bench::PictureTree tree(*board.harness.context().display());
    for (const kestrel::testing::RecordingPictures::Draw& draw : drawn)
        tree.add(draw.symbol, kestrel::Matrix2D(draw.a, draw.b, draw.tx, draw.c, draw.d, draw.ty));
    gemvale_bench::CountTreeFrames(state, board.harness, WholeBoard, tree,
                                   CountedCollectorTreeFrame);
    state.counters["pictures"] = static_cast<double>(drawn.size());
}
BENCHMARK(BM_CollectorTreeFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

// The heap allocations of a hit of each kind.
struct HitAllocations {
    long long jewel = 0, duck = 0, book = 0;
};

template <class Work>
long long AllocationsOf(Work work) {
    const long long start = gemvale_bench::AllocationCount();
    work();
    return gemvale_bench::AllocationCount() - start;
}

// A jewel, a duck and a book leaving the k-th box, bath and bookshelf (the engine lowers the
// counts, then reports); adds each one's allocations.
void Hit(Board& board, int32_t k, HitAllocations& counts) {
    match3::GameField& field = board.harness.field();
    auto& box = board.coverAt<match3::CoverJewelBoxPiece>(3 * (k / 3), 3 * (k % 3), 3,
                                                          match3::CoverLayer::Jewel);
    auto& bath = board.coverAt<match3::CoverDucksPiece>(9 + 2 * (k / 4), 2 * (k % 4), 2,
                                                        match3::CoverLayer::Ducks);
    const int32_t shelfAt = 9 + k;
    auto& shelf = board.coverAt<match3::CoverBookshelfPiece>(
        9 + 2 * (shelfAt / 4), 2 * (shelfAt % 4), 2, match3::CoverLayer::Bookshelf);
    --box.count;
    counts.jewel += AllocationsOf([&] { field.onCoverJewelLevelDestroyed(&box); });
    --bath.ducks;
    counts.duck += AllocationsOf([&] { field.onCoverDucksLevelDestroyed(&bath); });
    --shelf.books;
    counts.book += AllocationsOf([&] { field.onCoverBookshelfLevelDestroyed(&shelf); });
}

__attribute__((noinline)) void CountedCollectorHit(Board& board, int32_t k,
                                                   HitAllocations& counts) {
    Hit(board, k, counts);
}

void BM_CollectorHit(benchmark::State& state) {
    Board board;
    long long frames = 0;
    // Only the field's work is counted: the recording context's text of the commands is not
    // the frame's.
    const auto playOut = [&] {
        for (int i = 0; i < HitFrames; ++i)
            gemvale_bench::BoardFrame(board.harness, WholeBoard, [&](kestrel::Render2D& render) {
                const long long start = gemvale_bench::AllocationCount();
                board.frame(render);
                frames += gemvale_bench::AllocationCount() - start;
            });
    };
    HitAllocations warmUp;
    Hit(board, 0, warmUp);
    playOut();
    frames = 0;
    HitAllocations counts;
    int32_t k = 1;
    for (auto _ : state) {
        CountedCollectorHit(board, k++, counts);
        playOut();
    }
    state.counters["hit"] = static_cast<double>(counts.jewel + counts.duck + counts.book);
    state.counters["jewel"] = static_cast<double>(counts.jewel);
    state.counters["duck"] = static_cast<double>(counts.duck);
    state.counters["book"] = static_cast<double>(counts.book);
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_CollectorHit)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
