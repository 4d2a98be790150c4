// One frame of the opponent spinner at its busiest: an application context on the headless
// host with the recording GPU context, the spinner's picture (its atlas loaded) and name text
// in the scene and a candidate change on every frame (a new cell, a new nickname written and
// laid out, the next profile asked of the scripts); against it the same context's frame with
// the two nodes hidden. The counted rows run a fixed number of frames inside their counted
// loops, so that benchmarks/display/measure.sh can take instructions per frame from callgrind
// and leave the scripts' GenerateRandomProfile out (UserProfileGenerator's call of it).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "adaptive/layout/FixedBlock.h"
#include "adaptive/ui/Widget.h"
#include "async/Async.h"
#include "display/scene/Scene.h"
#include "display/texture/TextureManager.h"
#include "display/texture/TextureResource.h"
#include "lua/LuaPreload.h"
#include "lua/LuaTestSupport.h"
#include "match3/model/GameModel.h"
#include "match3/model/LuaGameModelModule.h"
#include "match3/model/match/opponent/AvatarSpinnerImage.h"
#include "match3/service/auth/AuthService.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "platform/headless/HeadlessHost.h"
#include "shell/ApplicationContext.h"
#include "shell/display/LuaDisplayTypes.h"
#include "support/MemoryFileSystem.h"
#include "support/PngWriter.h"

namespace {

using namespace match3;

class MemoryContext : public kestrel::ApplicationContext {
public:
    std::shared_ptr<kestrel::testsupport::MemoryFileSystem> files =
        std::make_shared<kestrel::testsupport::MemoryFileSystem>();

protected:
    std::shared_ptr<kestrel::IVirtualFileSystem> createVFS() override { return files; }
};

class SpinnerRig {
public:
    // interval: seconds between candidates (a frame is 16 ms).
    explicit SpinnerRig(double interval) {
        host.stage().resize(800, 600);
        kestrel::ISceneContainer& container = context.createSceneContainer(host.stage(), 0, false);
        context.initialize(&container);
        context.files->namesAddresses = true;
        context.files->files["/text/nicknames.txt"] =
            kestrel::ByteArray::fromString("#en-US/a\nAnn\n");
        context.files->files["/text/badwords.bin"] = kestrel::ByteArray::fromString("cat");
        std::vector<uint8_t> pixels(256 * 256 * 4, 200);
        context.files->files["/bundle/avatars.png"] =
            kestrel::ByteArray(testing_support::WritePng(256, 256, pixels));
        model =
            std::make_unique<GameModel>(context.mainLua(), auth, SaveService::Settings{}, nullptr);
        auto preload = std::make_shared<kestrel::LuaPreload>();
        preload->registerModule(
            LuaGameModelModule::Name,
            std::make_shared<LuaGameModelModule>(
                LuaGameModelModule::MatchServices{},
                LuaGameModelModule::ModelServices{[this] { return model.get(); },
                                                  [this] { return context.dataRegistry().get(); }},
                &context));
        lua().addProvider(preload);
        model->initialize(*context.dataRegistry());
        frames(3);
        atlas = std::make_shared<kestrel::TextureResource>(
            context.render_device(), *context.virtualFileSystem(), *context.resourceRegistry(),
            AvatarSpinnerImage::AtlasName, kestrel::Path::FromString("/bundle/avatars"), 1, false);
        atlas->addLoadRequest();
        frames(5);
        context.textureManager()->addTexture(AvatarSpinnerImage::AtlasName, atlas);
        kestrel::luatest::Eval(
            lua(),
            "local display = require('core.display') local ui = require('core.adaptive.ui') "
            "local model = require('core.game.model') "
            "local n = 0 function GenerateRandomProfile() n = n % 9 + 1 "
            "  return {nickname = 'text:Rival ' .. n} end "
            "img = model.CreateAvatarSpinnerImage('normal') "
            "name = ui.CreateTextWidget(nil, display.CreateTextStyle({})) "
            "spinner = model.CreateOpponentSpinner(img, name, 'normal') "
            "spinner:start(" +
                std::to_string(interval) + ")");
        // The picture in a 200 x 200 box, the name in a line of 300 x 40 below it.
        kestrel::Scene& scene = context.container()->scene();
        const double boxes[2][4] = {{0, 0, 200, 200}, {0, 200, 300, 240}};
        int at = 0;
        for (const char* global : {"img", "name"}) {
            lua().getGlobal(global);
            auto* widget =
                dynamic_cast<kestrel::Widget*>(kestrel::LuaDisplayTypes::ToHandleNode(lua(), -1));
            lua().pop();
            auto block = std::make_shared<kestrel::FixedBlock>(&scene);
            block->setLeft(boxes[at][0]);
            block->setTop(boxes[at][1]);
            block->setRight(boxes[at][2]);
            block->setBottom(boxes[at][3]);
            ++at;
            widget->assignBlock(block);
            scene.appendChild(widget);
            nodes.push_back(widget);
        }
        frames(3);
    }
    ~SpinnerRig() {
        atlas->removeLoadRequest();
        context.reset();
        kestrel::Async::Instance().resetForTesting();
    }
    SpinnerRig(const SpinnerRig&) = delete;
    SpinnerRig& operator=(const SpinnerRig&) = delete;

    kestrel::LuaContext& lua() { return *context.mainLua(); }
    void show(bool visible) {
        for (kestrel::DisplayObject* node : nodes)
            node->setVisible(visible);
    }
    void frame() {
        host.tick(16);
        host.render().context()->take();
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            kestrel::luatest::Drain();
            frame();
        }
    }

    kestrel::platform::HeadlessHost host;
    MemoryContext context;
    AuthService auth{AuthService::Settings{}};
    std::unique_ptr<GameModel> model;
    std::shared_ptr<kestrel::TextureResource> atlas;
    std::vector<kestrel::DisplayObject*> nodes;
};

__attribute__((noinline)) void CountedSpinnerFrames(SpinnerRig& rig, benchmark::State& state) {
    for (auto _ : state)
        rig.frame();
}

// A candidate on every frame.
void BM_SpinnerFrame(benchmark::State& state) {
    SpinnerRig rig(0.001);
    CountedSpinnerFrames(rig, state);
}
BENCHMARK(BM_SpinnerFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

// The scripts' default: a candidate every 0.1 s, on every seventh frame of 16 ms.
void BM_SpinnerSteadyFrame(benchmark::State& state) {
    SpinnerRig rig(0);
    CountedSpinnerFrames(rig, state);
}
BENCHMARK(BM_SpinnerSteadyFrame)->Iterations(21)->Unit(benchmark::kMicrosecond);

void BM_SpinnerHiddenFrame(benchmark::State& state) {
    SpinnerRig rig(0.001);
    rig.show(false);
    rig.frames(2);
    CountedSpinnerFrames(rig, state);
}
BENCHMARK(BM_SpinnerHiddenFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
