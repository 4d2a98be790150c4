#pragma once
// The one semaphore every bitmap load of the process passes. It admits 16 loads at once (the
// desktop limit) until the host session sets its own.

#include "promise/Semaphore.h"

namespace kestrel {

class ResourceLoadingSemaphore {
public:
    static constexpr int DefaultConcurrency = 16;
    static const SemaphorePtr& Get();
    static void Set(SemaphorePtr semaphore);
};

}  // namespace kestrel
