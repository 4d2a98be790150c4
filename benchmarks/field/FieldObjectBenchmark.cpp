// The match field's frame pass at scale: 2,000 simple objects (one proxy view each, on the
// chip layer, each at its own cell) on a field without effects; the counted function runs the
// field's pass (animation list, preupdate, update with the alive check, prerender). The row runs
// a fixed number of iterations, so that a callgrind run with
// --toggle-collect='*CountedFieldPass*' gives instructions per object and frame; the row also
// reports the heap allocations of the counted frames.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "count/CountingAllocator.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/object/SimpleFieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/view/SortLayer.h"

namespace {

using namespace match3;

class PlainObject : public SimpleFieldObject {
public:
    PlainObject() { initializeSimpleObject(SortLayer::Chip); }
    // The field disposes it on removal; the benchmark owns it.
    void dispose() override { destroy(); }
};

__attribute__((noinline)) void CountedFieldPass(GameField& field, double dt) {
    field.update(dt);
}

void BM_FieldObjectPass(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    GameFieldResources resources;
    OrderTokenPool pool;
    std::vector<PlainObject> objects(count);
    {
        GameField field(resources, true, pool);
        for (size_t i = 0; i < count; ++i) {
            objects[i].placeAtCellPosition(static_cast<int32_t>(i / 40),
                                           static_cast<int32_t>(i % 40));
            field.addObject(objects[i]);
        }
        for (int warm = 0; warm < 3; ++warm)
            CountedFieldPass(field, 1.0 / 60);
        const long long before = gemvale_bench::AllocationCount();
        for (auto _ : state)
            CountedFieldPass(field, 1.0 / 60);
        state.counters["allocations"] =
            static_cast<double>(gemvale_bench::AllocationCount() - before);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FieldObjectPass)->Arg(2000)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
