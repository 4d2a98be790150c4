/*
 * Keeps the shared semaphore in a function-local static, made on first use.
 */
#include "display/texture/ResourceLoadingSemaphore.h"

namespace kestrel {

namespace {
SemaphorePtr& Current() {
    static SemaphorePtr semaphore = Semaphore::Create(ResourceLoadingSemaphore::DefaultConcurrency);
    return semaphore;
}
}  // namespace

const SemaphorePtr& ResourceLoadingSemaphore::Get() {
    return Current();
}

void ResourceLoadingSemaphore::Set(SemaphorePtr semaphore) {
    // Overwrites the slot Get refers to; whoever copied the old pointer keeps that semaphore.
    Current() = std::move(semaphore);
}

}  // namespace kestrel
