// This test program's local records live in memory and its storage folder is its own.
#include "support/MemoryRecordsEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new kestrel::testsupport::MemoryRecordsEnvironment);

}  // namespace
