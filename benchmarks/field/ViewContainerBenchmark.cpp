// The view container's frame pass at scale: registered views in a few layers, every fourth an
// AfterParent child of the view before it, each on its own draw-order token; every frame 50 of
// them are queued again (every fifth also moved to the end of the token list) and the counted
// function runs the container's pass without drawing (prerender, renumber, sort, merge).
// The rows run a fixed number of iterations, so that a callgrind run with
// --toggle-collect='*CountedContainerPass*' gives instructions per view and frame; the rows also
// report the heap allocations of the counted frames.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "count/CountingAllocator.h"
#include "match3/game/field/camera/CameraWindow.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/OrderTokenIssuer.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/game/field/view/ViewContainer.h"

namespace {

using namespace match3;

constexpr size_t RequeuedPerFrame = 50;

class PlainView : public ObjectView {
public:
    PlainView() { initializeObjectView(); }
};

class RegisteredViews {
public:
    explicit RegisteredViews(size_t count) : views_(count) {
        const int32_t layers[] = {SortLayer::TileGolden, SortLayer::CoverStone, SortLayer::Chip,
                                  SortLayer::Chip, SortLayer::Effect};
        for (size_t i = 0; i < count; ++i) {
            PlainView& view = views_[i];
            view.setToken(&ordering_.take());
            view.matrix().translate(static_cast<double>(i % 9) * 114,
                                    static_cast<double>(i / 9) * 114);
            if (i % 4 == 3) {
                view.setSortLayer(SortLayer::AfterParent);
                views_[i - 1].addChild(view);
            } else {
                view.setSortLayer(layers[(i * 7) % 5]);
            }
            container_.addView(view);
        }
        container_.prepare();
    }

    // Queues the frame's 50 views; every fifth one goes to the end of the token list first.
    void requeue() {
        for (size_t k = 0; k < RequeuedPerFrame; ++k) {
            next_ = (next_ + 7919) % views_.size();
            PlainView& view = views_[next_];
            if (k % 5 == 0)
                view.token()->exchange();
            view.invalidateSort();
        }
    }

    ViewContainer& container() { return container_; }

private:
    OrderTokenPool pool_;
    OrderTokenIssuer ordering_{pool_};
    CameraWindow camera_;
    ViewContainer container_{nullptr, ordering_, camera_};
    std::vector<PlainView> views_;
    size_t next_ = 0;
};

__attribute__((noinline)) void CountedContainerPass(ViewContainer& container) {
    container.prepare();
}

void BM_ViewContainerPass(benchmark::State& state) {
    RegisteredViews views(static_cast<size_t>(state.range(0)));
    for (int warm = 0; warm < 3; ++warm) {
        views.requeue();
        CountedContainerPass(views.container());
    }
    const long long before = gemvale_bench::AllocationCount();
    for (auto _ : state) {
        views.requeue();
        CountedContainerPass(views.container());
    }
    state.counters["allocations"] = static_cast<double>(gemvale_bench::AllocationCount() - before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ViewContainerPass)
    ->Arg(1250)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
