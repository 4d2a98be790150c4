// Sleepy birds at scale. BM_BirdFrame has 100 awake, breathing birds riding two by two on 50
// nests; the counted function runs the field's pass (preupdate, update, prerender) and draws the
// view container on a recording GPU context. BM_NestFrame is the same scene without the birds,
// so that the difference of two callgrind runs with --toggle-collect='*CountedBirdFrame*' gives
// the instructions a bird adds to a frame. Both report the heap allocations of their counted
// frames. BM_BirdStep counts the birds' own step alone (CountedBirdStep): each bird's preupdate
// and update, as the field's pass calls them.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "count/CountingAllocator.h"
#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/nest/SleepyBird.h"
#include "match3/game/field/object/SimpleFieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/view/SortLayer.h"
#include "platform/headless/RecordingGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"

namespace {

using namespace match3;

class Nest : public SimpleFieldObject {
public:
    Nest() { initializeSimpleObject(SortLayer::CoverNest); }
    // The field disposes it on removal; the benchmark owns it.
    void dispose() override { destroy(); }
};

constexpr double Dt = 1.0 / 60;
constexpr size_t Nests = 50;

class BirdScene {
public:
    explicit BirdScene(bool withBirds) : nests_(Nests) {
        kestrel::Promise::ResetForTesting();
        kestrel::ColorStack::Instance().clear();
        device_.on_context_acquired(gpu_);
        kestrel::Promise::ProcessAll();
        for (size_t i = 0; i < Nests; ++i) {
            Nest& nest = nests_[i];
            nest.placeAtCellPosition(static_cast<int32_t>(i / 10), static_cast<int32_t>(i % 10));
            field_.addObject(nest);
            if (!withBirds)
                continue;
            for (double dx : {-20.0, 20.0}) {
                SleepyBird* bird = SleepyBird::Make(SleepyBird::STATUS_AWAKE);
                bird->containerTransform()->scaleX.setBase(0.8);
                bird->containerTransform()->scaleY.setBase(0.8);
                bird->placeAtPosition(dx, 0);
                field_.addObject(*bird);
                bird->attachTo(&nest);
                birds_.push_back(bird);
            }
        }
        for (int warm = 0; warm < 3; ++warm)
            frame();
    }
    ~BirdScene() {
        kestrel::ColorStack::Instance().clear();
        kestrel::Promise::ResetForTesting();
    }
    BirdScene(const BirdScene&) = delete;
    BirdScene& operator=(const BirdScene&) = delete;

    void step() {
        for (SleepyBird* bird : birds_) {
            bird->preupdate(Dt);
            bird->update(Dt);
        }
    }
    void frame() {
        device_.begin();
        render_.begin();
        render_.setOrtho2D(0, 0, 800, 600);
        field_.update(Dt);
        field_.viewContainer.render(render_);
        render_.end();
        device_.flush();
        device_.present();
        gpu_.take();
    }

private:
    kestrel::platform::RecordingGpuContext gpu_;
    kestrel::RenderDevice device_;
    kestrel::Render2D render_{device_};
    GameFieldResources resources_;
    OrderTokenPool pool_;
    std::vector<Nest> nests_;
    std::vector<SleepyBird*> birds_;
    GameField field_{resources_, true, pool_};
};

__attribute__((noinline)) void CountedBirdFrame(BirdScene& scene) {
    scene.frame();
}

__attribute__((noinline)) void CountedBirdStep(BirdScene& scene) {
    scene.step();
}

void BirdFrames(benchmark::State& state, bool withBirds) {
    BirdScene scene(withBirds);
    const long long before = gemvale_bench::AllocationCount();
    for (auto _ : state)
        CountedBirdFrame(scene);
    state.counters["allocations"] = static_cast<double>(gemvale_bench::AllocationCount() - before);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(2 * Nests));
}
void BM_BirdFrame(benchmark::State& state) {
    BirdFrames(state, true);
}
void BM_NestFrame(benchmark::State& state) {
    BirdFrames(state, false);
}
void BM_BirdStep(benchmark::State& state) {
    BirdScene scene(true);
    const long long before = gemvale_bench::AllocationCount();
    for (auto _ : state)
        CountedBirdStep(scene);
    state.counters["allocations"] = static_cast<double>(gemvale_bench::AllocationCount() - before);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(2 * Nests));
}
BENCHMARK(BM_BirdStep)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NestFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BirdFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
