// 500 widgets over nested blocks: 100 widgets on the screen block, each with four widgets in
// its own root block. A resize changes the screen block's size and runs the next frame's
// update (invalidation, every widget's repaint and placement); a still frame is the update
// alone. The counted rows run a fixed number of iterations inside their counted loops, so
// that benchmarks/display/measure.sh can take instructions per widget from callgrind.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "adaptive/layout/FixedBlock.h"
#include "adaptive/ui/Widget.h"
#include "display/tree/DisplayObjectUpdateList.h"

namespace {

using namespace kestrel;

class PlainWidget : public Widget {
protected:
    PlainWidget() = default;
    friend class DisplayObject;
};

struct WidgetRig {
    static constexpr int Groups = 100;
    static constexpr int PerGroup = 4;
    static constexpr int Widgets = Groups * (PerGroup + 1);

    DisplayObjectRef root = DisplayObject::Make();
    std::shared_ptr<FixedBlock> screen = std::make_shared<FixedBlock>(root.get());
    bool portrait = false;

    WidgetRig() {
        resize();
        for (int g = 0; g < Groups; ++g) {
            auto outer = DisplayObject::Make<PlainWidget>();
            root->appendChild(outer.get());
            outer->assignBlock(screen);
            for (int i = 0; i < PerGroup; ++i) {
                auto inner = DisplayObject::Make<PlainWidget>();
                outer->appendChild(inner.get());
                inner->assignBlock(outer->getRootBlock());
            }
        }
        frame();
    }
    // A widget keeps its block and the block the root: disposing the tree unbinds them.
    ~WidgetRig() { root->dispose(); }
    void resize() {
        portrait = !portrait;
        screen->setRight(portrait ? 720 : 1280);
        screen->setBottom(portrait ? 1280 : 720);
    }
    void frame() { DisplayObjectUpdateList::Update(root.get(), 1.0 / 60); }
};

__attribute__((noinline)) void CountedResizes(WidgetRig& rig, benchmark::State& state) {
    for (auto _ : state) {
        rig.resize();
        rig.frame();
    }
}

__attribute__((noinline)) void CountedStillFrames(WidgetRig& rig, benchmark::State& state) {
    for (auto _ : state)
        rig.frame();
}

void BM_WidgetResize(benchmark::State& state) {
    WidgetRig rig;
    for (int warm = 0; warm < 3; ++warm) {
        rig.resize();
        rig.frame();
    }
    CountedResizes(rig, state);
    state.SetItemsProcessed(state.iterations() * WidgetRig::Widgets);
}
BENCHMARK(BM_WidgetResize)->Iterations(20)->Unit(benchmark::kMicrosecond);

void BM_WidgetStillFrame(benchmark::State& state) {
    WidgetRig rig;
    for (int warm = 0; warm < 3; ++warm)
        rig.frame();
    CountedStillFrames(rig, state);
    state.SetItemsProcessed(state.iterations() * WidgetRig::Widgets);
}
BENCHMARK(BM_WidgetStillFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
