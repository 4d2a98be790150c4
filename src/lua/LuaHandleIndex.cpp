#include "lua/LuaHandleIndex.h"

#include <utility>

namespace kestrel {

size_t LuaHandleIndex::home(const Object* object) const {
    // Fibonacci hashing of the address: allocations share their low bits.
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object));
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
}

int LuaHandleIndex::find(const Object* object) const {
    if (slots_.empty())
        return 0;
    for (size_t at = home(object);; at = (at + 1) & mask_) {
        const Slot& slot = slots_[at];
        if (slot.object == object)
            return slot.handle;
        if (!slot.object)
            return 0;
    }
}

void LuaHandleIndex::reserveOne() {
    if ((size_ + 1) * 2 > slots_.size())
        grow();
}

void LuaHandleIndex::grow() {
    std::vector<Slot> old(slots_.empty() ? 32 : slots_.size() * 2);
    // The larger array is made first: a failed allocation leaves the index as it was.
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    shift_ = 64 - static_cast<unsigned>(__builtin_ctzll(slots_.size()));
    for (const Slot& slot : old)
        if (slot.object) {
            size_t at = home(slot.object);
            while (slots_[at].object)
                at = (at + 1) & mask_;
            slots_[at] = slot;
        }
}

void LuaHandleIndex::insert(const Object* object, int handle) noexcept {
    size_t at = home(object);
    while (slots_[at].object)
        at = (at + 1) & mask_;
    slots_[at] = Slot{object, handle};
    ++size_;
}

void LuaHandleIndex::erase(const Object* object) noexcept {
    if (slots_.empty())
        return;
    size_t at = home(object);
    while (slots_[at].object != object) {
        if (!slots_[at].object)
            return;
        at = (at + 1) & mask_;
    }
    // Backward shift: each later entry of the run moves into the hole unless its home lies
    // cyclically after the hole, so that no lookup meets an empty slot before its entry.
    size_t hole = at;
    for (size_t next = (hole + 1) & mask_; slots_[next].object; next = (next + 1) & mask_) {
        const size_t want = home(slots_[next].object);
        const bool stays = ((next - want) & mask_) < ((next - hole) & mask_);
        if (!stays) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = Slot{};
    --size_;
}

void LuaHandleIndex::clear() {
    slots_.clear();
    size_ = 0;
    mask_ = 0;
    shift_ = 63;
}

}  // namespace kestrel
