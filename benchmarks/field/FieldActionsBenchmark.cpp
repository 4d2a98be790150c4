// The board actions of effect recipes, through the field harness over a bundle of the
// benchmark's own (an empty picture for the effect "Spark"). BM_ParticleBuilder: each counted
// call runs a Lua function that builds one particle action with a full placement and a tag
// (`view:particle("Spark", "view @chip_elevated &afterthis", "sparks")`, the Lua call and the
// node's handle included). BM_ParticleRun: each counted call advances one particle action
// built beforehand on the owner, which makes, adds, attaches, orders and tags its effect
// object; BM_ParticlePicture counts only the picture such a run makes (the effect template's
// instance), so that the difference of the two callgrind runs is the run with its picture
// aside. The effects are cleared outside the counted calls. BM_OtherActionRuns advances
// 10,000 rounds of the other actions (bringToFront, a tag set and unset, a tagged sound and
// its fade, show, the tile switch, global_effect, the chip's elevation and moving mark, the
// effect's layer and dead counter, and an is_tag choice), each round built beforehand, after
// a warm-up round, and reports the heap allocations of the counted advances.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "count/CountingAllocator.h"
#include "fx/combinators/FXChoice.h"
#include "fx/combinators/FXRunContext.h"
#include "fx/combinators/FXZero.h"
#include "lua/LuaState.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/action/FXBringToFront.h"
#include "match3/game/field/action/FXGlobalEffect.h"
#include "match3/game/field/action/FXNotifyTag.h"
#include "match3/game/field/action/FXParticle.h"
#include "match3/game/field/action/FXSetDeadCounter.h"
#include "match3/game/field/action/FXSetElevated.h"
#include "match3/game/field/action/FXSetLayer.h"
#include "match3/game/field/action/FXSetMoving.h"
#include "match3/game/field/action/FXShow.h"
#include "match3/game/field/action/FXSound.h"
#include "match3/game/field/action/FXSoundFade.h"
#include "match3/game/field/action/FXTagReader.h"
#include "match3/game/field/action/FXTile.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipLook.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/game/field/tile/ITileObjectBase.h"
#include "match3/game/field/view/ObjectView.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace {

using match3::testsupport::FieldHarness;

constexpr int Calls = 1000;
constexpr double Dt = 1.0 / 60;

FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    writer.symbol("GameField.Effects.Spark", writer.compound({}));
    FieldHarness::OwnContent content;
    content.bundle = writer.content();
    content.effects = R"lua(
fx = require("core.fx")
return { Keep = function(v) view = v; return fx.nothing() end }
)lua";
    return content;
}

// A tiled field object with one plain view, which the benchmark owns.
class Owner final : public match3::FieldObject, public match3::ITileObjectBase {
public:
    Owner() {
        view_.setSortLayer(500);
        initializeFieldObject();
    }
    ~Owner() override {
        if (match3::GameField* owner = field())
            owner->removeObject(*this);
        if (containerTransform())
            FieldObject::destroy();
    }
    match3::ObjectView* primaryView() const override { return const_cast<View*>(&view_); }
    void setTileStatus(bool flag) override { tile = flag; }
    void dispose() override { FieldObject::destroy(); }
    bool tile = false;

private:
    class View final : public match3::ObjectView {
    public:
        View() { initializeObjectView(); }
    };
    View view_;
};

// The callback table answers the sound and the global effect with nothing.
constexpr const char* Callbacks = R"lua(
return { play_sound = function() end, global_effect = function() end }
)lua";

struct Scene {
    Scene() {
        harness.callbackSource = Callbacks;
        harness.start();
        renew(false);
    }
    kestrel::LuaState& lua() { return *harness.resources().lua; }
    // Owner 0 is the one the other actions act on.
    Owner& owner() { return *owners[0]; }
    // The owners anew (the field's reset takes every object), each with a few listeners at
    // most, as on a board.
    void renew(bool reset = true) {
        if (reset)
            harness.field().reset();
        owners.clear();
        for (int i = 0; i < Calls; ++i) {
            owners.push_back(std::make_unique<Owner>());
            harness.field().addObject(*owners.back());
        }
    }

    FieldHarness harness{Content()};
    std::vector<std::unique_ptr<Owner>> owners;
};

// Warm-up calls go through here, never through a counted function.
void ParticleBuilderCall(kestrel::LuaState& lua, int function, int i) {
    lua.getRegistry(function);
    lua.pushNumber(i + 1);
    lua.call(1, 1);
    lua.pop();
}

__attribute__((noinline)) void CountedParticleBuilder(kestrel::LuaState& lua, int function, int i) {
    lua.getRegistry(function);
    lua.pushNumber(i + 1);
    lua.call(1, 1);
    lua.pop();
}

// The calls go round the owners, so that no owner collects the listeners of thousands of
// actions not yet collected.
void BM_ParticleBuilder(benchmark::State& state) {
    Scene scene;
    kestrel::LuaState& lua = scene.lua();
    lua.loadString("views = {}");
    lua.call(0, 0);
    for (auto& owner : scene.owners) {
        owner->runFX("Keep");
        lua.loadString("views[#views + 1] = view");
        lua.call(0, 0);
    }
    lua.loadString(
        "return function(i) return views[i]:particle('Spark', 'view @chip_elevated "
        "&afterthis', 'sparks') end");
    lua.call(0, 1);
    const int function = lua.putRegistry();
    for (int i = 0; i < Calls; ++i)
        ParticleBuilderCall(lua, function, i);
    for (auto _ : state)
        for (int i = 0; i < Calls; ++i)
            CountedParticleBuilder(lua, function, i);
    lua.removeRegistry(function);
}
BENCHMARK(BM_ParticleBuilder)->Iterations(20)->Unit(benchmark::kMicrosecond);

// Without the owner's index, so that the compiler cannot fold it into the particle's.
__attribute__((noinline)) void CountedWaitBuilder(kestrel::LuaState& lua, int function) {
    lua.getRegistry(function);
    lua.call(0, 1);
    lua.pop();
}

// The floor every node builder of a recipe pays: the same Lua call building `fx.wait(1)` and
// pushing its node's handle.
void BM_WaitBuilder(benchmark::State& state) {
    Scene scene;
    kestrel::LuaState& lua = scene.lua();
    scene.owner().runFX("Keep");
    lua.loadString("return function() return fx.wait(1) end");
    lua.call(0, 1);
    const int function = lua.putRegistry();
    for (int i = 0; i < Calls; ++i)
        ParticleBuilderCall(lua, function, i);
    for (auto _ : state)
        for (int i = 0; i < Calls; ++i)
            CountedWaitBuilder(lua, function);
    lua.removeRegistry(function);
}
BENCHMARK(BM_WaitBuilder)->Iterations(20)->Unit(benchmark::kMicrosecond);

__attribute__((noinline)) void CountedParticleRun(match3::FXParticle& particle,
                                                  kestrel::FXRunContext& ctx) {
    particle.advance(ctx, Dt);
}

// One action on each owner.
std::vector<match3::FXParticle*> Particles(Scene& scene) {
    std::vector<match3::FXParticle*> particles;
    for (int i = 0; i < Calls; ++i) {
        match3::FXParticle* particle =
            match3::FXParticle::Make(*scene.owners[static_cast<size_t>(i)], "Spark", 1, "sparks",
                                     false, "", nullptr, 480, 2);
        particle->incRef();
        particles.push_back(particle);
    }
    return particles;
}

void BM_ParticleRun(benchmark::State& state) {
    Scene scene;
    kestrel::FXRunContext ctx;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<match3::FXParticle*> particles = Particles(scene);
        state.ResumeTiming();
        for (match3::FXParticle* particle : particles)
            CountedParticleRun(*particle, ctx);
        state.PauseTiming();
        for (match3::FXParticle* particle : particles)
            particle->decRef();
        scene.renew();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParticleRun)->Iterations(20)->Unit(benchmark::kMicrosecond);

__attribute__((noinline)) void CountedParticlePicture(match3::ResourceBuilder& builder,
                                                      kestrel::DisplayObjectRef& picture) {
    picture = builder.getEffect("Spark")->createInstance();
}

void BM_ParticlePicture(benchmark::State& state) {
    Scene scene;
    match3::ResourceBuilder& builder = *scene.harness.resources().builder;
    std::vector<kestrel::DisplayObjectRef> pictures(Calls);
    for (auto _ : state) {
        for (kestrel::DisplayObjectRef& picture : pictures)
            CountedParticlePicture(builder, picture);
        state.PauseTiming();
        for (kestrel::DisplayObjectRef& picture : pictures)
            picture = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParticlePicture)->Iterations(20)->Unit(benchmark::kMicrosecond);

// The actions of a round, in order.
constexpr const char* RoundNames[] = {
    "bringToFront", "set",     "is_tag", "unset",  "sound", "sound_fade", "tile",
    "global",       "elevate", "lower",  "moving", "still", "setLayer",   "deadCounter",
};

// One round of every other action over the owner, a chip and an effect.
std::vector<kestrel::FX*> Round(Scene& scene, match3::ChipObject& chip,
                                match3::EffectObject& effect) {
    match3::FieldObject& owner = scene.owner();
    std::vector<kestrel::FX*> round = {
        match3::FXBringToFront::Make(owner),
        match3::FXNotifyTag::Make(owner, "glow", "set"),
        kestrel::FXChoice::Make(match3::FXTagReader::Make(owner, "glow"),
                                match3::FXShow::Make(owner, false),
                                match3::FXShow::Make(owner, true)),
        match3::FXNotifyTag::Make(owner, "glow", "unset"),
        match3::FXSound::Make(owner, "Pop", "pops"),
        match3::FXSoundFade::Make(owner, "pops", 0.2),
        match3::FXTile::Make(owner, scene.owner(), true),
        match3::FXGlobalEffect::Make(owner, "shake"),
        match3::FXSetElevated::Make(chip, true),
        match3::FXSetElevated::Make(chip, false),
        match3::FXSetMoving::Make(chip, true),
        match3::FXSetMoving::Make(chip, false),
        match3::FXSetLayer::Make(effect, 510),
        match3::FXSetDeadCounter::Make(effect, 5),
    };
    for (kestrel::FX* fx : round)
        fx->incRef();
    return round;
}

__attribute__((noinline)) void CountedActionRun(kestrel::FX& fx, kestrel::FXRunContext& ctx) {
    kestrel::FX* next = fx.advance(ctx, Dt);
    (void)next;
}

void BM_OtherActionRuns(benchmark::State& state) {
    constexpr int Rounds = 10000;
    Scene scene;
    match3::GameField& field = scene.harness.field();
    match3::ChipObject* chip = match3::ChipFactory::createChipFromLook(match3::ChipLook{});
    field.addObject(*chip);
    match3::EffectObject* effect =
        field.createEffect(scene.harness.resources().builder->getEffect("Spark"), 500);
    kestrel::FXRunContext ctx;
    std::vector<long long> perAction(std::size(RoundNames));
    for (auto _ : state) {
        std::vector<std::vector<kestrel::FX*>> rounds;
        for (int r = 0; r <= Rounds; ++r)
            rounds.push_back(Round(scene, *chip, *effect));
        for (kestrel::FX* fx : rounds[0])
            CountedActionRun(*fx, ctx);
        for (int r = 1; r <= Rounds; ++r) {
            const std::vector<kestrel::FX*>& round = rounds[static_cast<size_t>(r)];
            for (size_t k = 0; k < round.size(); ++k) {
                const long long before = gemvale_bench::AllocationCount();
                CountedActionRun(*round[k], ctx);
                perAction[k] += gemvale_bench::AllocationCount() - before;
            }
        }
        for (auto& round : rounds)
            for (kestrel::FX* fx : round)
                fx->decRef();
    }
    field.removeObject(*effect);
    field.removeObject(*chip);
    long long allocations = 0;
    for (size_t k = 0; k < perAction.size(); ++k) {
        allocations += perAction[k];
        if (perAction[k] != 0)
            state.counters[std::string("allocations_") + RoundNames[k]] =
                static_cast<double>(perAction[k]);
    }
    state.counters["allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_OtherActionRuns)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
