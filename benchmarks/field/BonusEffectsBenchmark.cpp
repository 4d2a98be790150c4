// The bonus effects' frame on the recording GPU context, through the field harness over the
// board store: one nuke with its windup, explosion and end sparks and four rings (growing
// 150 pixels a second, about 250 to 300 pixels across in the counted frames), and an omni
// effect with 20 links of 24 segments to targets on a circle about it (the links' time long
// enough that every beam is drawn in every counted frame, and no burst comes). A frame is the
// field's pass and the content's drawing.
// BM_BonusEffectsFrame: the counted function is that frame; the counters are the vertices a
// frame uploads ("vertices", from the recording context's upload sizes) and the heap
// allocations of the counted frames ("allocations").
// Run under callgrind with --toggle-collect='*CountedBonusEffectsFrame*' for the instructions
// of a frame (benchmarks/field/measure.sh).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "count/CountingAllocator.h"
#include "display/render/Render2D.h"
#include "display/tree/DisplayObject.h"
#include "field/BoardFrame.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/NukeEffect.h"
#include "match3/game/field/effect/NukeResources.h"
#include "match3/game/field/effect/OmniEffectResources.h"
#include "match3/game/field/effect/SingularityEffect.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/GameFieldContentView.h"
#include "match3/game/field/view/GameFieldView.h"
#include "match3/level/Color.h"
#include "render/VertexBufferProvider.h"
#include "support/FieldHarness.h"

namespace {

using match3::testsupport::FieldHarness;

// Long enough for the sparks to reach their steady count (one second of life) and the
// buffers their pipeline.
constexpr int WarmUpFrames = 90 + 2 * kestrel::BufferAllocator::PIPELINE_LENGTH;
constexpr int Links = 20;
constexpr int Segments = 24;
constexpr int Rings = 4;
constexpr double Dt = 1.0 / 60;
// The renderer's vertex: position, texture coordinates, packed colour.
constexpr int VertexBytes = 20;

struct Scene {
    Scene() {
        harness.setStageSize(800, 800);
        harness.start();
        match3::GameFieldResources& resources = harness.resources();
        std::vector<match3::NukeRingConfig>& rings = resources.nukeEffect.config.rings;
        while (rings.size() < Rings)
            rings.push_back(rings[rings.size() % 2]);
        // Rings that stay, growing slowly, so that every counted frame draws all four at
        // about a board's size.
        for (match3::NukeRingConfig& ring : rings) {
            ring.DissapearDelay = 100;
            ring.GrowLinear = 150;
            ring.GrowQuad = 0;
        }
        for (match3::OmniConfig* config :
             {&resources.omniEffect.config1, &resources.omniEffect.config2}) {
            config->Segments = Segments;
            config->Time = 1000;
            config->TargetEffectAppear = 2;
        }
        source = match3::EffectObject::Make(kestrel::DisplayObject::Make());
        source->placeAt(400, 400);
        singularity = match3::SingularityTrigger::Make(nullptr, nullptr,
                                                       match3::SingularityTrigger::TYPE_OMNI, 0);
        match3::GameField& field = harness.field();
        match3::NukeEffect* nuke =
            match3::NukeEffect::Make(*source, match3::Color::Colorless, match3::NukeEffect::Nuke);
        field.addObject(*nuke);
        nuke->startWindup();
        nuke->startExplosion();
        nuke->startEnd();
        omni = match3::OmniEffect::Make(*source, *singularity, nullptr);
        field.addObject(*omni);
        omni->startEffect();
        for (int i = 0; i < Links; ++i) {
            const double angle = 2 * std::numbers::pi * i / Links;
            match3::EffectObject* target =
                match3::EffectObject::Make(kestrel::DisplayObject::Make());
            target->placeAt(400 + 300 * std::cos(angle), 400 + 300 * std::sin(angle));
            targets.push_back(target);
            omni->startLink(*target);
        }
    }
    ~Scene() {
        harness.field().reset();
        for (match3::EffectObject* target : targets)
            target->dispose();
        source->dispose();
        singularity->dispose();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A device frame around `work`; answers the vertices uploaded.
    template <class Work>
    long long frame(Work work) {
        long long bytes = 0;
        for (const std::string& line :
             gemvale_bench::DeviceFrame(harness, {0, 0, 800, 800}, work)) {
            if (!line.starts_with("uploadVertices"))
                continue;
            const size_t at = line.find("bytes=");
            if (at != std::string::npos)
                bytes += std::stoll(line.substr(at + 6));
        }
        return bytes / VertexBytes;
    }

    FieldHarness harness;
    match3::EffectObject* source = nullptr;
    match3::SingularityTrigger* singularity = nullptr;
    match3::OmniEffect* omni = nullptr;
    std::vector<match3::EffectObject*> targets;
};

__attribute__((noinline)) void CountedBonusEffectsFrame(FieldHarness& harness,
                                                        kestrel::Render2D& render) {
    harness.field().update(Dt);
    harness.view().content().render(render);
}

void BM_BonusEffectsFrame(benchmark::State& state) {
    Scene scene;
    FieldHarness& harness = scene.harness;
    for (int i = 0; i < WarmUpFrames; ++i)
        // The counted function's work, not through it (the two would be folded into one).
        scene.frame([&](kestrel::Render2D& render) {
            harness.field().update(Dt);
            harness.view().content().render(render);
        });
    long long vertices = 0;
    long long allocations = 0;
    for (auto _ : state) {
        vertices = std::max(vertices, scene.frame([&](kestrel::Render2D& render) {
            const long long start = gemvale_bench::AllocationCount();
            CountedBonusEffectsFrame(harness, render);
            allocations += gemvale_bench::AllocationCount() - start;
        }));
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["links"] = static_cast<double>(scene.omni->links().size());
}
BENCHMARK(BM_BonusEffectsFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
