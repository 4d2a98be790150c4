#include "shell/ShellTestSupport.h"

namespace {

// Installed before any test runs, so the process-wide developer flags and preferences never
// read the machine's records.
class MemoryRecordsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { kestrel::platform::LocalRecords::install(&records); }
    void TearDown() override { kestrel::platform::LocalRecords::install(nullptr); }
    kestrel::shelltest::MemoryRecords records;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new MemoryRecordsEnvironment);

}  // namespace
