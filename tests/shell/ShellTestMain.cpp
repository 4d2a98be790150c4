
#include <filesystem>
#include <string>

#include "platform/StorageFolder.h"
#include "shell/ShellTestSupport.h"
#include "support/TempFolder.h"

namespace {

// Installed before any test runs, so the process-wide developer flags and preferences never
// read the machine's records, and the log file goes to a folder of this run.
class MemoryRecordsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        kestrel::platform::LocalRecords::install(&records);
        folder = kestrel::testsupport::MakeTempFolder("gemvale-shell-tests");
        previous = kestrel::platform::StorageFolder::set(folder);
    }
    void TearDown() override {
        kestrel::platform::StorageFolder::set(previous);
        std::filesystem::remove_all(folder);
        kestrel::platform::LocalRecords::install(nullptr);
    }
    kestrel::shelltest::MemoryRecords records;
    std::filesystem::path folder, previous;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new MemoryRecordsEnvironment);

}  // namespace
