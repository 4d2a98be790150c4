/*
 * Maps listener addresses to positions in an open-addressing hash table with linear probing. The
 * slot count is a power of two, so a mask wraps the probe, and shift_ must change together with
 * it. Keys are compared as addresses and never dereferenced, so an entry may outlive its listener.
 */
#include "adaptive/rx/RXListenerIndex.h"

#include <algorithm>

namespace kestrel {

size_t RXListenerIndex::home(const IRXListener* key) const {
    // Fibonacci hashing of the address: the product's top bits mix every bit of it.
    const uint64_t mixed =
        static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    // With 16 slots shift_ is 60, which leaves the top four bits, 0 to 15.
    return static_cast<size_t>(mixed >> shift_);
}

size_t RXListenerIndex::find(const IRXListener* key) const {
    if (size_ == 0)
        return None;
    const size_t mask = slots_.size() - 1;
    for (size_t i = home(key);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.key == key)
            return slot.position;
        if (!slot.key)
            return None;
    }
}

void RXListenerIndex::set(const IRXListener* key, size_t position) {
    // At most half the slots are filled, so each probe loop meets its key or an empty slot. With
    // 16 slots, the ninth key doubles the table.
    if (2 * (size_ + 1) > slots_.size())
        grow();
    const size_t mask = slots_.size() - 1;
    for (size_t i = home(key);; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.key == key) {
            slot.position = position;
            return;
        }
        if (!slot.key) {
            slot = Slot{key, position};
            ++size_;
            return;
        }
    }
}

void RXListenerIndex::erase(const IRXListener* key) {
    if (size_ == 0)
        return;
    const size_t mask = slots_.size() - 1;
    size_t i = home(key);
    while (slots_[i].key != key) {
        if (!slots_[i].key)
            return;
        i = (i + 1) & mask;
    }
    // Shift back the slots of the same probe run that may sit past the hole.
    for (size_t j = (i + 1) & mask; slots_[j].key; j = (j + 1) & mask) {
        const size_t want = home(slots_[j].key);
        // Movable when its home does not lie in the cyclic range (i, j].
        const bool between = i <= j ? (want > i && want <= j) : (want > i || want <= j);
        // With the hole at 14 and j at 1, a key whose home is 15 stays, while one whose home is 13
        // moves back; otherwise its probe would stop at the hole.
        if (!between) {
            slots_[i] = slots_[j];
            i = j;
        }
    }
    slots_[i] = Slot{};
    --size_;
}

void RXListenerIndex::clear() {
    if (size_ == 0)
        return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
}

void RXListenerIndex::grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(std::max<size_t>(16, 2 * old.size()), Slot{});
    shift_ = 64;
    for (size_t n = slots_.size(); n > 1; n >>= 1)
        --shift_;
    // Reinserting counts the keys again from zero, and the doubled table cannot trigger another
    // grow meanwhile.
    size_ = 0;
    for (const Slot& slot : old)
        if (slot.key)
            set(slot.key, slot.position);
}

}  // namespace kestrel
