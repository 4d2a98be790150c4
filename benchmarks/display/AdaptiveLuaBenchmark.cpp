// 1,000 widgets laid out from Lua against the same laid out in C++, in one run: each item is
// a strip sliced off the screen block and padded, a widget bound to it and an observer that
// reads the padded block's width. Each counted function builds its items, runs a frame, turns
// the screen from 1280 x 720 to 720 x 1280 (every observer runs again) and runs the next frame.
// benchmarks/display/measure.sh collects both in one callgrind run and gives their ratio.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "adaptive/layout/BlockSide.h"
#include "adaptive/layout/FixedBlock.h"
#include "adaptive/layout/PadBlock.h"
#include "adaptive/layout/SliceBlock.h"
#include "adaptive/ui/Widget.h"
#include "async/Async.h"
#include "display/scene/SceneContainer.h"
#include "display/tree/DisplayObjectUpdateList.h"
#include "lua/LuaContext.h"
#include "platform/headless/HeadlessHost.h"
#include "shell/ApplicationContext.h"
#include "shell/display/LuaDisplayTypes.h"
#include "support/MemoryFileSystem.h"
#include "text/TextManager.h"

namespace {

using namespace kestrel;

constexpr int Items = 1000;

const char* const Script = R"(
local layout = require("core.adaptive.layout")
local rx = require("core.adaptive.rx")
local ui = require("core.adaptive.ui")
kept = {}
function build(root, n)
    local s = layout.GetScreenBlock()
    for i = 0, n - 1 do
        local b = s:slice("top", i % 50 * 10 + 10):pad(2)
        local w = ui.CreateWidget(b)
        root:appendChild(w)
        local width = b.width
        kept[#kept + 1] = {w, rx.CreateObserver(function() last = width:render() end)}
    end
end
)";

class MemoryContext : public ApplicationContext {
protected:
    std::shared_ptr<IVirtualFileSystem> createVFS() override {
        return std::make_shared<testsupport::MemoryFileSystem>();
    }
};

struct LuaRig {
    platform::HeadlessHost host;
    MemoryContext context;
    LuaRig() {
        host.stage().resize(1280, 720);
        ISceneContainer& container = context.createSceneContainer(host.stage(), 0, false);
        context.initialize(&container);
        LuaContext& lua = *context.mainLua();
        lua.loadNamedString("=bench", std::string("display = require('core.display')") + Script);
        lua.call(0, 0);
    }
    ~LuaRig() {
        context.reset();
        Async::Instance().resetForTesting();
        TextManager::Instance().reset();
    }
    Scene& scene() { return context.container()->scene(); }
    void frame() { DisplayObjectUpdateList::Update(&scene(), 1.0 / 60); }
};

// The C++ counterpart of a script's observer: runs its reading with itself as the watcher
// and once more after each change of what it read.
class NativeObserver final : public IRXWatcher,
                             public std::enable_shared_from_this<NativeObserver> {
public:
    explicit NativeObserver(std::function<void()> read) : read_(std::move(read)) {}
    ~NativeObserver() override { unlistenAll(); }
    void perform() {
        scheduled_ = false;
        RXWatcherScope scope(this);
        read_();
    }
    void onDependency(IRXValue* value) override {
        value->listen(this);
        deps_.push_back({value, value->liveness()});
    }
    void onValueInvalidated(IRXValue*, RXChain& chain) override {
        unlistenAll();
        if (scheduled_)
            return;
        scheduled_ = true;
        chain.issue([weak = weak_from_this()] {
            if (std::shared_ptr<NativeObserver> observer = weak.lock())
                observer->perform();
        });
    }

private:
    struct Dependency {
        IRXValue* value;
        std::weak_ptr<const bool> alive;
    };
    void unlistenAll() {
        for (auto it = deps_.rbegin(); it != deps_.rend(); ++it)
            if (!it->alive.expired())
                it->value->unlisten(this);
        deps_.clear();
    }
    std::function<void()> read_;
    bool scheduled_ = false;
    std::vector<Dependency> deps_;
};

class PlainWidget : public Widget {
protected:
    PlainWidget() = default;
    friend class DisplayObject;
};

struct NativeRig {
    DisplayObjectRef root = DisplayObject::Make();
    std::shared_ptr<FixedBlock> screen = std::make_shared<FixedBlock>(root.get());
    std::vector<std::shared_ptr<NativeObserver>> observers;
    Value last;
    NativeRig() { turn(1280, 720); }
    ~NativeRig() { root->dispose(); }
    void turn(double width, double height) {
        screen->setRight(width);
        screen->setBottom(height);
    }
    void frame() { DisplayObjectUpdateList::Update(root.get(), 1.0 / 60); }
};

RXValuePtr Units(double value) {
    return std::make_shared<RXConstant>(value);
}

__attribute__((noinline)) void CountedLuaLayout(LuaRig& rig) {
    LuaContext& lua = *rig.context.mainLua();
    lua.getGlobal("build");
    LuaDisplayTypes::Push(lua, &rig.scene());
    lua.pushNumber(Items);
    lua.call(2, 0);
    rig.frame();
    rig.host.stage().resize(720, 1280);
    rig.scene().resize(720, 1280);
    rig.frame();
}

__attribute__((noinline)) void CountedNativeLayout(NativeRig& rig) {
    for (int i = 0; i < Items; ++i) {
        auto strip = std::make_shared<SliceBlock>(rig.screen, SliceBlock::Cut, BlockSide::Top,
                                                  Units(i % 50 * 10 + 10));
        auto padded = std::make_shared<PadBlock>(strip, Units(2), Units(2), Units(2), Units(2));
        auto widget = DisplayObject::Make<PlainWidget>();
        rig.root->appendChild(widget.get());
        widget->assignBlock(padded);
        RXValuePtr width = padded->getWidth();
        auto observer =
            std::make_shared<NativeObserver>([&rig, width] { rig.last = width->getValue(); });
        observer->perform();
        rig.observers.push_back(std::move(observer));
    }
    rig.frame();
    rig.turn(720, 1280);
    rig.frame();
}

// Collected as a whole; a dump before the C++ layout splits the two.
__attribute__((noinline)) void CountedLayouts(LuaRig& lua, NativeRig& native) {
    CountedLuaLayout(lua);
    CountedNativeLayout(native);
}

void BM_AdaptiveLuaAgainstNative(benchmark::State& state) {
    for (auto _ : state) {
        LuaRig lua;
        NativeRig native;
        CountedLayouts(lua, native);
    }
    state.SetItemsProcessed(state.iterations() * Items);
}
BENCHMARK(BM_AdaptiveLuaAgainstNative)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
