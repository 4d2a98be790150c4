#pragma once
// Shell test helpers: local records in memory and a temporary storage folder for the whole
// test program (the developer flags and the user's preferences are process-wide and read them
// once, and the log file lives in the storage folder), the reset of the process-wide services
// a start-up touches, a game context owner whose file systems are in-memory content trees, and
// a game started on the least content.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/KestrelApplication.h"
#include "app/Session.h"
#include "async/Async.h"
#include "lifecycle/Application.h"
#include "lua/ScriptPackFixtures.h"
#include "match3/app/GameLauncher.h"
#include "match3/app/GemvaleContext.h"
#include "match3/debug/CrashHandler.h"
#include "platform/LocalRecords.h"
#include "platform/headless/HeadlessHost.h"
#include "support/MemoryRecords.h"

namespace kestrel::shelltest {

using testsupport::MemoryRecords;

// After a test that ran a start-up: the queue, the activity state, session tracking and the
// log handlers the launcher installed are back to their state before it.
inline void ResetProcessWide() {
    Async::Instance().resetForTesting();
    Session::Instance().resetForTesting();
    Application::Instance().resetForTesting();
    KestrelApplication::RemoveLog();
    // The crash handler the launcher put on the log: an error a later test logs would
    // otherwise count as this start-up's first error and restart the game under it.
    match3::CrashHandler::Instance().resetForTesting();
}

// Every file system made holds a copy of `files` as they are at that moment.
class MemoryOwner : public match3::IGemvaleContextOwner {
public:
    std::shared_ptr<IVirtualFileSystem> createVFS() override {
        auto fs = std::make_shared<luatest::MemoryFileSystem>();
        fs->files = files;
        ++made;
        return fs;
    }
    std::map<std::string, ByteArray> files;
    int made = 0;
};

// A game launched on the host's stage (the description's stage is set to it) whose content is
// one start script, installing an app controller that does nothing; it has run ten frames of
// 16 ms, the host's frames driving the launcher.
inline std::unique_ptr<match3::GameLauncher> LaunchBareGame(platform::HeadlessHost& host,
                                                            HostDescription description = {}) {
    description.stage = &host.stage();
    auto launcher = std::make_unique<match3::GameLauncher>(
        match3::GameAppSettings{[] {
                                    auto fs = std::make_shared<luatest::MemoryFileSystem>();
                                    fs->files["/scripts/startup.lua"] = ByteArray::fromString(
                                        "package.loaded['game.controller.app'] = {tick = "
                                        "function() end}");
                                    return fs;
                                },
                                {},
                                ""},
        description);
    match3::GameLauncher* started = launcher.get();
    host.setFrameHandler([started] { started->frameTick(); });
    for (int i = 0; i < 10; ++i)
        host.tick(16);
    return launcher;
}

}  // namespace kestrel::shelltest
