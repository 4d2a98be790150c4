#pragma once
// The one shared resource of the local file operations: 10 slots, so at most 10 reads,
// writes and listings touch the disk at once; every operation takes one slot at normal
// priority.

#include "promise/SharedResource.h"

namespace kestrel {

struct FileSystemResource {
    static constexpr int SLOTS = 10;
    static const SharedResourcePtr& Get();
    // Tests only: a fresh resource, so a pass dropped with a reset queue holds nothing back.
    static void ResetForTesting();
};

}  // namespace kestrel
