// A particle system at 1,000, 4,000 and 16,000 live particles: one update and its drawing
// through the 2D renderer into the recording GPU context. The counted rows run a fixed number
// of steps inside CountedSteps for benchmarks/display/measure.sh (instructions per step from
// callgrind); each fourfold step should stay within 4.4 times. The segment rows run a system
// like the games' sparks: unturned particles whose splines are all of two nodes, most of them
// constant for a life.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "display/particles/ParticleSystemInstance.h"
#include "display/particles/emitter/PointEmitter.h"
#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "display/support/BusyParticles.h"
#include "display/texture/BitmapInmemTextureLoader.h"
#include "display/texture/TextureProvider.h"
#include "platform/headless/RecordingGpuContext.h"
#include "promise/Promise.h"
#include "render/RenderDevice.h"
#include "support/SequenceRandom.h"

namespace {

using namespace kestrel;

// Builds the definition for the segment rows. Only the particle limit varies with count; the
// times, the emitter and the splines are the same at every size, so the rows differ in particle
// count alone. The texture is left unset here, because ParticleSteps fills it in before it creates
// the instance.
std::shared_ptr<ParticleSystem> SegmentParticles(int32_t count) {
    auto d = std::make_shared<ParticleSystem>();
    d->maxParticles = count;
    d->lifeTime = 0.4;
    d->lifeTimeVariation = 0.1;
    d->creationPeriod = 0.2;
    d->emitter = std::make_unique<PointEmitter>(0, 0, 0, false);
    // Every spline gets the same constant-looking default first; the three assignments below then
    // replace XPos, YPos and Alpha, so they have to stay after this loop.
    for (FastSpline& s : d->splines)
        s = FastSpline(2, 29, true, {0, 1, 4, 0, 0, 0, 12, 0, 0, 0});
    d->splines[ParticleSystem::XPos] = FastSpline(2, 31, false, {0, 1, 0, 40, 0, 0, 0, -40, 0, 0});
    d->splines[ParticleSystem::YPos] = FastSpline(2, 37, false, {0, 1, 0, 30, -20, 0, 0, 10, 0, 0});
    d->splines[ParticleSystem::Alpha] =
        FastSpline(2, 41, true, {0, 1, 1, -1, 0, 0, 0.8, -0.8, 0, 0});
    return d;
}

// Owns one running particle system with the device and renderer it draws through. Copying is
// deleted because the destructor disposes system_, which a second copy would dispose again.
class ParticleSteps {
public:
    explicit ParticleSteps(std::shared_ptr<ParticleSystem> definition) {
        // Promises and the colour stack are shared by the whole process, and the benchmark library
        // may run a function several times, so each rig starts by clearing what an earlier one
        // left.
        Promise::ResetForTesting();
        ColorStack::Instance().clear();
        device_.on_context_acquired(gpu_);
        Promise::ProcessAll();
        // The bitmap is 4 x 4 pixels of four bytes, hence 64 bytes, all 255. The texture is loaded
        // and its promises are processed before createInstance, so that the steps don't include
        // loading.
        definition->texture = std::make_shared<TextureProvider>(
            device_, std::make_shared<BitmapInmemTextureLoader>(
                         "particle", Bitmap{4, 4, std::vector<uint8_t>(64, 255)}));
        definition->texture->load();
        Promise::ProcessAll();
        system_ = definition->createInstance();
        // Half a second: every particle has been born.
        system_->update(0);
        // 32 steps of 0.016 s advance the system by 0.512 s, and they run before any measured loop
        // starts.
        for (int i = 0; i < 32; ++i)
            step();
    }
    ~ParticleSteps() {
        system_->dispose();
        ColorStack::Instance().clear();
        Promise::ResetForTesting();
    }
    ParticleSteps(const ParticleSteps&) = delete;
    ParticleSteps& operator=(const ParticleSteps&) = delete;

    void step() {
        system_->update(0.016);
        device_.begin();
        render_.begin();
        render_.setOrtho2D(0, 0, 800, 600);
        system_->render(render_);
        render_.end();
        device_.flush();
        device_.present();
        // The recorded frame is taken out and dropped, so that recordings don't pile up from step
        // to step.
        gpu_.take();
    }
    size_t live() const { return system_->liveParticleCount(); }

private:
    testing::SequenceRandom random_{testing::SequenceRandom::Golden(4096)};
    platform::RecordingGpuContext gpu_;
    // Declared before render_, which is built from a reference to it and must be destroyed first.
    RenderDevice device_;
    Render2D render_{device_};
    ParticleSystemInstance* system_ = nullptr;
};

void BM_Particles(benchmark::State& state) {
    ParticleSteps steps(testsupport::BusyParticles(static_cast<int32_t>(state.range(0))));
    for (auto _ : state)
        steps.step();
    state.counters["live"] = static_cast<double>(steps.live());
    // Items are counted from the requested size, not from the live particles; the live counter
    // shows how many there really were after the last step.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Particles)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond);

// Kept out of line so that callgrind lists it as a function of its own, apart from the
// constructor's warm-up steps, which call the same step().
__attribute__((noinline)) void CountedSteps(ParticleSteps& steps, benchmark::State& state) {
    for (auto _ : state)
        steps.step();
}

void BM_ParticlesCounted(benchmark::State& state) {
    ParticleSteps steps(testsupport::BusyParticles(static_cast<int32_t>(state.range(0))));
    CountedSteps(steps, state);
    state.counters["live"] = static_cast<double>(steps.live());
}
BENCHMARK(BM_ParticlesCounted)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

void BM_SegmentParticlesCounted(benchmark::State& state) {
    ParticleSteps steps(SegmentParticles(static_cast<int32_t>(state.range(0))));
    CountedSteps(steps, state);
    state.counters["live"] = static_cast<double>(steps.live());
}
BENCHMARK(BM_SegmentParticlesCounted)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
