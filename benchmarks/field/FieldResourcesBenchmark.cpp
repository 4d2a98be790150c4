// Lookups of a match screen's board resources. The counted rows run a fixed number of calls
// inside a noinline function, so that benchmarks/field/measure.sh can take instructions per
// call from callgrind (--toggle-collect):
// - FXCollection::pushFunction of an effect of the default theme with "diamonds" current (the
//   chain looks at diamonds, which the script has no table for, then dark, then default),
//   with the pop of the pushed function;
// - ResourceBuilder::getEffect of an effect already in the builder's cache.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bundle/resource/ResourceBundle.h"
#include "bundle/resource/ResourceBundleContext.h"
#include "lua/LuaContext.h"
#include "match3/game/field/effect/FXCollection.h"
#include "match3/game/field/resources/ResourceBuilder.h"
#include "match3/game/theme/Match3ThemeRegistry.h"
#include "shell/ApplicationContext.h"
#include "support/MemoryFileSystem.h"
#include "support/ResourceBundleWriter.h"

namespace {

using namespace kestrel;

constexpr int CallsPerIteration = 1000;

// An application context with a few board symbols and an effects module of a top-level
// effect and a dark theme table.
class FieldContent : public ApplicationContext {
public:
    FieldContent() {
        initialize(nullptr);
        testing::ResourceBundleWriter w;
        for (const char* name :
             {"GameField.MissingObject", "GameField.Effects.Burst", "GameField_dark.Effects.Glow"})
            w.symbol(name, w.compound({}));
        ResourceBundle::parse(
            ResourceBundleContext{render_device(), *fs_, *resourceRegistry(), *tags(), *display(),
                                  *textureManager(), *imageManager(), *audio()},
            w.content());
        const std::string effects =
            "local function f() end "
            "return { burst = f, spark = f, dark = { glow = f, burst_dark = f } }";
        scriptRegistry()->put("fx.effects", "@fx/effects.lua",
                              std::vector<uint8_t>(effects.begin(), effects.end()));
    }

protected:
    std::shared_ptr<IVirtualFileSystem> createVFS() override { return fs_; }

private:
    std::shared_ptr<testsupport::MemoryFileSystem> fs_ =
        std::make_shared<testsupport::MemoryFileSystem>();
};

__attribute__((noinline)) void CountedPushFunction(const match3::FXCollection& fx, LuaState& lua,
                                                   const std::string& id) {
    for (int i = 0; i < CallsPerIteration; ++i) {
        fx.pushFunction(id, lua);
        lua.pop();
    }
}

void BM_PushFunctionCounted(benchmark::State& state) {
    FieldContent content;
    match3::FXCollection fx;
    fx.build(*content.mainLua());
    match3::Match3ThemeRegistry::SetCurrent(match3::Match3ThemeRegistry::Diamonds);
    const std::string id = "burst";
    for (auto _ : state)
        CountedPushFunction(fx, *content.mainLua(), id);
    match3::Match3ThemeRegistry::SetCurrent(match3::Match3ThemeRegistry::Default);
    fx.dispose();
    state.SetItemsProcessed(state.iterations() * CallsPerIteration);
}
BENCHMARK(BM_PushFunctionCounted)->Iterations(20)->Unit(benchmark::kMicrosecond);

__attribute__((noinline)) void CountedGetEffect(match3::ResourceBuilder& builder,
                                                const std::string& name) {
    for (int i = 0; i < CallsPerIteration; ++i)
        benchmark::DoNotOptimize(builder.getEffect(name).get());
}

void BM_CachedGetEffectCounted(benchmark::State& state) {
    FieldContent content;
    match3::ResourceBuilder builder;
    builder.initialize(content);
    const std::string name = "Burst";
    builder.getEffect(name);
    for (auto _ : state)
        CountedGetEffect(builder, name);
    state.SetItemsProcessed(state.iterations() * CallsPerIteration);
}
BENCHMARK(BM_CachedGetEffectCounted)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
