#pragma once
// Keeps the nodes a node-based container gives back, so that refilling the container after
// a clear takes no heap allocations. A pool serves one node size, fixed by its first request;
// requests of any other size (none, for a map) go to the heap directly. `NodePoolAllocator`
// is the standard allocator over a pool, for std::map and its kin (libc++ 13, which the web
// build uses, has no <memory_resource>).

#include <cstddef>
#include <new>

namespace kestrel {

class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() {
        while (free_) {
            Free* next = free_->next;
            ::operator delete(free_);
            free_ = next;
        }
    }

    void* take(size_t bytes) {
        if (size_ == 0 && bytes >= sizeof(Free))
            size_ = bytes;
        if (bytes != size_ || !free_)
            return ::operator new(bytes);
        Free* node = free_;
        free_ = node->next;
        return node;
    }

    void give(void* node, size_t bytes) noexcept {
        if (bytes != size_) {
            ::operator delete(node);
            return;
        }
        free_ = ::new (node) Free{free_};
    }

private:
    struct Free {
        Free* next;
    };
    size_t size_ = 0;
    Free* free_ = nullptr;
};

template <typename T>
class NodePoolAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__,
                  "pooled nodes are aligned as operator new aligns");

    explicit NodePoolAllocator(NodePool& pool) noexcept : pool_(&pool) {}
    template <typename U>
    NodePoolAllocator(const NodePoolAllocator<U>& other) noexcept : pool_(other.pool()) {}

    T* allocate(size_t n) { return static_cast<T*>(pool_->take(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { pool_->give(p, n * sizeof(T)); }
    NodePool* pool() const noexcept { return pool_; }

private:
    NodePool* pool_;
};

template <typename T, typename U>
bool operator==(const NodePoolAllocator<T>& a, const NodePoolAllocator<U>& b) noexcept {
    return a.pool() == b.pool();
}

}  // namespace kestrel
