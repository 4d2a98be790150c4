// The editor's play test in one process, for counting instructions under callgrind:
//   gemvale_test_run_count CONSTANTS LEVEL MODE N
// MODE is "run" (N games played at once by TestRunner::run) or "stepped" (the same N games
// stepped between the frames of a headless host, 10 ms apart, by SteppedTestRun). Both do
// the same set-up first, so measure.sh subtracts the same program playing none. Prints the
// mode, the games and the result table's hash.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "async/Async.h"
#include "count/SteppedRunTable.h"
#include "match3/editor/test/SteppedTestRun.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/level/Level.h"
#include "match3/play/PlayFiles.h"
#include "platform/headless/HeadlessHost.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s CONSTANTS LEVEL run|stepped N\n", argv[0]);
        return 2;
    }
    const auto constants = match3::PlayFiles::ReadConstants(argv[1]);
    std::unique_ptr<match3::Level> level = match3::PlayFiles::ReadLevel(argv[2]);
    const std::string mode = argv[3];
    const int32_t games = std::atoi(argv[4]);
    auto runner =
        std::make_unique<match3::TestRunner>(*constants, match3::EnginePresetRegistry::Default());
    runner->runs = games;
    kestrel::platform::HeadlessHost host;
    kestrel::Async::Instance().registerPermanent([] { return kestrel::Promise::Process(); });
    host.setFrameHandler([] { kestrel::Async::Instance().process(); });
    std::string table;
    if (games > 0 && mode == "run") {
        table = runner->run("", std::move(level), nullptr).toCSV();
    } else if (games > 0 && mode == "stepped") {
        auto run = match3::SteppedTestRun::Start(std::move(runner), "", *level, nullptr);
        table = SteppedRunTable(host, *run);
    }
    std::printf("%s %d %zu\n", mode.c_str(), games, std::hash<std::string>()(table));
    return 0;
}
