#pragma once
// A test program's local records held in memory and its storage folder made for this run,
// installed before any test runs: the process-wide developer flags and preferences then never
// read or write the machine's records, which test processes running side by side would share
// (a flag one test sets would reach another's). Both keep the records current when they are
// first used, so they are made here, over these records: records a test installs for itself
// and frees again are never theirs. A program registers it once:
//
//   [[maybe_unused]] ::testing::Environment* const environment =
//       ::testing::AddGlobalTestEnvironment(new kestrel::testsupport::MemoryRecordsEnvironment);

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/DeveloperData.h"
#include "config/UserPrefs.h"
#include "platform/LocalRecords.h"
#include "platform/StorageFolder.h"
#include "support/MemoryRecords.h"
#include "support/TempFolder.h"

namespace kestrel::testsupport {

class MemoryRecordsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        platform::LocalRecords::install(&records);
        folder = MakeTempFolder("gemvale-test-storage");
        previous = platform::StorageFolder::set(folder);
        DeveloperData::Instance();
        UserPrefs::Instance();
    }
    void TearDown() override {
        platform::StorageFolder::set(previous);
        std::filesystem::remove_all(folder);
        platform::LocalRecords::install(nullptr);
    }

    MemoryRecords records;
    std::filesystem::path folder;
    std::filesystem::path previous;
};

}  // namespace kestrel::testsupport
