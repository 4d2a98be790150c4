#pragma once
// Shell test helpers: local records in memory and a temporary storage folder for the whole
// test program (the developer flags and the user's preferences are process-wide and read them
// once, and the log file lives in the storage folder), the reset of the process-wide services
// a start-up touches, and a game context owner whose file systems are in-memory content trees.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "app/KestrelApplication.h"
#include "app/Session.h"
#include "async/Async.h"
#include "lifecycle/Application.h"
#include "lua/ScriptPackFixtures.h"
#include "match3/app/GemvaleContext.h"
#include "platform/LocalRecords.h"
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

}  // namespace kestrel::shelltest
