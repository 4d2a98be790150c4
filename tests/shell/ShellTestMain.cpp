// The shell's test program: the process-wide developer flags and preferences never read the
// machine's records, and the log file goes to a folder of this run.
#include "support/MemoryRecordsEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new kestrel::testsupport::MemoryRecordsEnvironment);

}  // namespace
