// The goal list's speed figure: a task widget of six goal icons over the board store, each
// icon's count stepping every 20 frames with a short delay so that wobbles keep playing; the
// counted function CountedTaskWidgetFrame is the widget's frame step (every icon's glide,
// scale, steps and wobble blend, the queue scan), one per call. Run under callgrind with
// --toggle-collect='*CountedTaskWidgetFrame*'.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/goal/task/GoalTaskList.h"
#include "match3/engine/goal/type/TaskTypeRegistry.h"
#include "match3/game/widget/TaskInfoLayout.h"
#include "match3/game/widget/TaskInfoWidget.h"
#include "support/FieldHarness.h"

namespace {

class RowLayout final : public match3::ITaskInfoLayout {
public:
    double getPosition(int32_t order, int32_t total, kestrel::Point2D& out) override {
        out.setXY(120.0 * order, 10.0 * total);
        return 1;
    }
    void dispose() override {}
};

__attribute__((noinline)) void CountedTaskWidgetFrame(match3::TaskInfoWidget& widget) {
    widget.doOwnUpdate(1.0 / 60);
}

void BM_TaskWidgetFrame(benchmark::State& state) {
    constexpr int32_t Icons = 6;
    match3::testsupport::FieldHarness harness;
    harness.load();
    RowLayout layout;
    match3::Match3Engine engine;
    match3::GoalTaskList tasks(engine);
    for (int32_t i = 0; i < Icons; ++i) {
        match3::GoalTask* task =
            match3::GoalTask::Make(match3::TaskTypeRegistry::Get("ice"), 1000000, 0, true);
        task->addRef();
        tasks.activeTasks.push_back(task);
    }
    auto widget = kestrel::DisplayObject::Make<match3::TaskInfoWidget>(harness.context(), layout);
    widget->initialize(true);
    widget->loadTasks(engine, tasks);
    int32_t frame = 0;
    const auto step = [&] {
        const int32_t icon = frame % (20 * Icons);
        if (icon % 20 == 0) {
            match3::GoalTask& task = *tasks.activeTasks[static_cast<size_t>(icon / 20)];
            widget->onTaskProgress(task, 0.1);
        }
        ++frame;
    };
    for (int i = 0; i < 200; ++i) {
        step();
        CountedTaskWidgetFrame(*widget);
    }
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            step();
            CountedTaskWidgetFrame(*widget);
        }
    }
    state.counters["icons"] = static_cast<double>(widget->activeIcons().size());
    widget->dispose();
}
BENCHMARK(BM_TaskWidgetFrame)->Iterations(20)->Unit(benchmark::kMicrosecond);

}  // namespace
