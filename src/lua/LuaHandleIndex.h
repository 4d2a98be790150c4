#pragma once
// The handle of each object the handle table holds, looked up by the object's address: an
// open-addressing table of address and handle in one array (linear probing, at most half
// full), so that registering and releasing an object allocates nothing. Handles pass to Lua
// by the thousand, each registered once and released once by its finaliser.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrel {

class Object;

class LuaHandleIndex {
public:
    // The handle of the object; 0 when it has none.
    int find(const Object* object) const;
    // Room for one more object, so that the insert after it cannot fail; may throw
    // std::bad_alloc and then changes nothing.
    void reserveOne();
    // Records the handle of an object that has none; reserveOne first.
    void insert(const Object* object, int handle) noexcept;
    // Forgets the object's handle; nothing when it has none.
    void erase(const Object* object) noexcept;
    void clear();
    size_t size() const { return size_; }

private:
    struct Slot {
        const Object* object = nullptr;
        int handle = 0;
    };
    size_t home(const Object* object) const;
    void grow();

    std::vector<Slot> slots_;
    size_t size_ = 0;
    // slots_.size() - 1; the size is a power of two.
    size_t mask_ = 0;
    // 64 less the bits of a slot number: the home is the product's top bits.
    unsigned shift_ = 63;
};

}  // namespace kestrel
