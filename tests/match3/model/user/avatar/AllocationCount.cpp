// Counts every allocation through the global operator new, for the per-frame paths that must
// make none. Compiled alone (no unity batch), so no call of these functions is inlined next to
// their definitions.
#include "match3/model/user/avatar/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {
size_t gAllocations = 0;
}

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace match3::counting {

size_t AllocationCount() {
    return gAllocations;
}

}  // namespace match3::counting
