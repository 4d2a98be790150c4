// The versus screen's cost per frame: the demo store (tests/data/match-store) started headless
// through GameLauncher at 1280 x 720, its scene drawn each frame on the headless host's
// recording GPU context, frames of 33 ms. The demo plays by itself: it taps "Single", plays
// that match, goes back to the menu, taps "Versus" and plays the versus match against the
// opponent match-making finds (without a server: the simple bot). The versus frames are the
// frames after the one that printed the tap on "Versus" up to the one that printed the
// match's result ("versus: winner=..."); each is one call of the
// counted function CountedVersusFrame (the host's tick: timers, the stage's frame, the
// scripts, the two fields, the screen's widgets and the drawing). The rest of the run is not
// counted.
// BM_VersusScreenFrames: the counters "frames" (the versus frames) and "draws" (the recording
// context's draw calls over them). Run under callgrind with
// --toggle-collect='*CountedVersusFrame*' (benchmarks/field/measure.sh); with
// --dump-before='*VersusFrameStep*' each dump holds one frame's count.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/KestrelApplication.h"
#include "app/Session.h"
#include "async/Async.h"
#include "lifecycle/Application.h"
#include "log/DebugFormat.h"
#include "log/Logger.h"
#include "match3/app/GameLauncher.h"
#include "platform/LocalRecords.h"
#include "platform/StorageFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "support/MemoryRecords.h"
#include "support/StoreLaunch.h"
#include "support/TempFolder.h"

namespace {

constexpr int64_t FrameMs = 33;
constexpr int MaxFrames = 20000;
constexpr const char* Store = GEMVALE_TEST_DATA "/match-store";

// Follows the demo by what its scripts print.
class DemoWatch : public kestrel::ILogHandler {
public:
    DemoWatch() { kestrel::Log.addHandler(this); }
    ~DemoWatch() override { kestrel::Log.removeHandler(this); }
    DemoWatch(const DemoWatch&) = delete;
    DemoWatch& operator=(const DemoWatch&) = delete;

    bool willAccept(const kestrel::LogLevel&) override { return true; }
    void log(const kestrel::LogLevel& level, std::string_view sender, std::string_view tmpl,
             const kestrel::Value& data) override {
        if (level.name() == std::string_view("error"))
            ++errors;
        if (sender != "lua-print")
            return;
        const std::string text = kestrel::DebugFormat::FormatMessage(tmpl, data);
        if (text == "\"demo: taps Versus\"")
            versusTapped = true;
        else if (text.rfind("\"versus: winner", 0) == 0)
            versusEnded = true;
        else if (text == "\"matches: done\"")
            done = true;
    }

    bool versusTapped = false;
    bool versusEnded = false;
    bool done = false;
    int errors = 0;
};

// The local records in memory and a storage folder of the run's own, so that the start-up
// never reads or writes the machine's; the process-wide services the start-up touched are
// reset at the end.
class Sandbox {
public:
    Sandbox() {
        kestrel::platform::LocalRecords::install(&records_);
        folder_ = kestrel::testsupport::MakeTempFolder("gemvale-bench-storage");
        previous_ = kestrel::platform::StorageFolder::set(folder_);
    }
    ~Sandbox() {
        kestrel::Async::Instance().resetForTesting();
        kestrel::Session::Instance().resetForTesting();
        kestrel::Application::Instance().resetForTesting();
        kestrel::KestrelApplication::RemoveLog();
        kestrel::platform::StorageFolder::set(previous_);
        std::filesystem::remove_all(folder_);
        kestrel::platform::LocalRecords::install(nullptr);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

private:
    kestrel::testsupport::MemoryRecords records_;
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};

__attribute__((noinline)) void CountedVersusFrame(kestrel::platform::HeadlessHost& host) {
    host.tick(FrameMs);
}

// Around the counted frame, so that callgrind can dump before each frame
// (--dump-before='*VersusFrameStep*') while the frame toggles the collection.
__attribute__((noinline)) void VersusFrameStep(kestrel::platform::HeadlessHost& host) {
    CountedVersusFrame(host);
}

struct VersusRun {
    int frames = 0;
    int64_t draws = 0;
};

VersusRun PlayTheDemo() {
    Sandbox sandbox;
    kestrel::platform::HeadlessHost host;
    DemoWatch watch;
    VersusRun run;
    {
        std::unique_ptr<match3::GameLauncher> launcher =
            match3::testsupport::LaunchStore(host, Store, 1280, 720);
        for (int frame = 0; frame < MaxFrames && !watch.done; ++frame) {
            const bool versus = watch.versusTapped && !watch.versusEnded;
            if (versus)
                VersusFrameStep(host);
            else
                host.tick(FrameMs);
            // The recorded lines go after each frame, so that the record stays small.
            if (kestrel::platform::RecordingGpuContext* gpu = host.render().context()) {
                for (const std::string& line : gpu->take())
                    run.draws += versus && line.rfind("draw ", 0) == 0;
            }
            run.frames += versus;
        }
    }
    if (!watch.done || !watch.versusEnded)
        throw std::runtime_error("the demo did not play its versus match to the end in " +
                                 std::to_string(MaxFrames) + " frames");
    if (watch.errors > 0)
        throw std::runtime_error("the demo logged " + std::to_string(watch.errors) + " errors");
    return run;
}

void BM_VersusScreenFrames(benchmark::State& state) {
    VersusRun run;
    for (auto _ : state)
        run = PlayTheDemo();
    state.counters["frames"] = run.frames;
    state.counters["draws"] = static_cast<double>(run.draws);
}
BENCHMARK(BM_VersusScreenFrames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
