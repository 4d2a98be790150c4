#pragma once
// Shell test helpers: local records in memory for the whole test program (the developer flags
// and the user's preferences are process-wide and read them once), and a game context owner
// whose file systems are in-memory content trees.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "lua/ScriptPackFixtures.h"
#include "match3/app/GemvaleContext.h"
#include "platform/LocalRecords.h"
#include "support/MemoryRecords.h"

namespace kestrel::shelltest {

using testsupport::MemoryRecords;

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
