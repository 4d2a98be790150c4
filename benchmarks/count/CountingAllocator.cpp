#include "count/CountingAllocator.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace gemvale_bench {

long long& AllocationCount() {
    static long long count = 0;
    return count;
}

}  // namespace gemvale_bench

void* operator new(std::size_t size) {
    ++gemvale_bench::AllocationCount();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// The nothrow forms too: a library's new(std::nothrow) (the GPU driver's compiler uses it) must
// come from the same heap as the delete above that frees it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++gemvale_bench::AllocationCount();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
