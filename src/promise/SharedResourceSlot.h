#pragma once
// A handle to pooled slots granted by (or consumed from) a SharedResource. release() gives
// the slots back exactly once; releasing again, or through a copy of the handle, fails with
// "slot already released" and never touches slots granted later.

#include <cstdint>
#include <memory>

#include "promise/HandlePool.h"

namespace kestrel {

class SharedResource;

class SharedResourceSlot {
public:
    SharedResourceSlot() = default;

    // True until the slot is released.
    bool held() const { return data() != nullptr; }
    // The number of slots held; 0 once released.
    int slots() const;
    void release() const;

    bool operator==(const SharedResourceSlot& other) const = default;

    static size_t PoolIdleCount();

private:
    friend class SharedResource;

    struct Data {
        std::weak_ptr<SharedResource> owner;
        int slots = 0;
    };
    using Pool = HandlePool<Data>;

    static SharedResourceSlot Make(std::weak_ptr<SharedResource> owner, int slots);
    explicit SharedResourceSlot(Pool::Cell* cell) : cell_(cell), generation_(cell->generation) {}
    Data* data() const { return Pool::Matches(cell_, generation_) ? &cell_->body : nullptr; }

    Pool::Cell* cell_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace kestrel
