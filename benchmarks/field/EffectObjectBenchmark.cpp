// Effect objects at scale. BM_EffectCycles runs 10,000 cycles of making an effect over a
// picture made beforehand, attaching it to a target's container, one field pass and its
// removal, after a warm-up, and reports the heap allocations of the counted cycles.
// BM_EffectFrame/N has N effects riding on the containers of N targets that move every frame;
// the counted function runs the field's pass (update, prerender) and draws the view container
// on a recording GPU context. BM_TargetFrame/N is the same scene without the effects, so that
// the difference of two callgrind runs with --toggle-collect='*CountedEffectFrame*' gives the
// instructions an effect adds to a frame.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "count/CountingAllocator.h"
#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/SimpleFieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/view/SortLayer.h"
#include "platform/headless/RecordingGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"

namespace {

using namespace match3;

class Target : public SimpleFieldObject {
public:
    Target() { initializeSimpleObject(SortLayer::Chip); }
    // The field disposes it on removal; the benchmark owns it.
    void dispose() override { destroy(); }
};

constexpr double Dt = 1.0 / 60;

__attribute__((noinline)) void CountedEffectCycle(GameField& field, Target& target,
                                                  kestrel::DisplayObjectRef picture) {
    EffectObject* effect = EffectObject::Make(std::move(picture));
    field.addObject(*effect);
    effect->attachToObject(target, EffectObject::ATTACH_TO_CONTAINER);
    field.update(Dt);
    field.removeObject(*effect);
}

void BM_EffectCycles(benchmark::State& state) {
    constexpr size_t Cycles = 10000;
    constexpr size_t WarmUp = 100;
    GameFieldResources resources;
    OrderTokenPool pool;
    Target target;
    GameField field(resources, true, pool);
    field.addObject(target);
    std::vector<kestrel::DisplayObjectRef> pictures(Cycles + WarmUp);
    long long allocations = 0;
    for (auto _ : state) {
        for (auto& picture : pictures)
            picture = kestrel::DisplayObject::Make();
        for (size_t k = 0; k < WarmUp; ++k)
            CountedEffectCycle(field, target, std::move(pictures[k]));
        const long long before = gemvale_bench::AllocationCount();
        for (size_t k = WarmUp; k < pictures.size(); ++k)
            CountedEffectCycle(field, target, std::move(pictures[k]));
        allocations += gemvale_bench::AllocationCount() - before;
    }
    field.removeObject(target);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(Cycles));
}
BENCHMARK(BM_EffectCycles)->Iterations(1)->Unit(benchmark::kMillisecond);

class EffectScene {
public:
    EffectScene(size_t count, bool withEffects) : targets_(count) {
        kestrel::Promise::ResetForTesting();
        kestrel::ColorStack::Instance().clear();
        device_.on_context_acquired(gpu_);
        kestrel::Promise::ProcessAll();
        for (size_t i = 0; i < count; ++i) {
            targets_[i].placeAtCellPosition(static_cast<int32_t>(i / 40),
                                            static_cast<int32_t>(i % 40));
            field_.addObject(targets_[i]);
            if (!withEffects)
                continue;
            EffectObject* effect = EffectObject::Make(kestrel::DisplayObject::Make());
            field_.addObject(*effect);
            effect->placeAt(10, 0)->attachToObject(targets_[i]);
        }
        for (int warm = 0; warm < 3; ++warm)
            frame();
    }
    ~EffectScene() {
        kestrel::ColorStack::Instance().clear();
        kestrel::Promise::ResetForTesting();
    }
    EffectScene(const EffectScene&) = delete;
    EffectScene& operator=(const EffectScene&) = delete;

    // Every target steps a pixel to the right.
    void move() {
        for (Target& target : targets_)
            target.placeAtPosition(target.x() + 1, target.y());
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
    std::vector<Target> targets_;
    GameField field_{resources_, true, pool_};
};

__attribute__((noinline)) void CountedEffectFrame(EffectScene& scene) {
    scene.frame();
}

void EffectFrames(benchmark::State& state, bool withEffects) {
    EffectScene scene(static_cast<size_t>(state.range(0)), withEffects);
    const long long before = gemvale_bench::AllocationCount();
    for (auto _ : state) {
        scene.move();
        CountedEffectFrame(scene);
    }
    state.counters["allocations"] = static_cast<double>(gemvale_bench::AllocationCount() - before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_EffectFrame(benchmark::State& state) {
    EffectFrames(state, true);
}
void BM_TargetFrame(benchmark::State& state) {
    EffectFrames(state, false);
}
BENCHMARK(BM_TargetFrame)->Arg(1000)->Arg(4000)->Iterations(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EffectFrame)->Arg(1000)->Arg(4000)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
