#pragma once
// Where each listener's entry lies in a value's listener table: an open-addressed hash of
// pointers to positions, with linear probing and backward-shift erase, so that a value with
// many listeners finds one in a few steps and a notification pass that drops them all clears
// the index without freeing anything. Only looked up, never walked, so its order never shows.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrel {

class IRXListener;

class RXListenerIndex {
public:
    static constexpr size_t None = SIZE_MAX;

    // The position noted for the listener, or None.
    size_t find(const IRXListener* key) const;
    // Notes or replaces the listener's position.
    void set(const IRXListener* key, size_t position);
    void erase(const IRXListener* key);
    void clear();
    size_t size() const { return size_; }

private:
    struct Slot {
        const IRXListener* key = nullptr;
        size_t position = 0;
    };
    size_t home(const IRXListener* key) const;
    void grow();

    std::vector<Slot> slots_;  // empty, or a power of two at most half full
    int shift_ = 64;           // 64 less the bits of the slot count
    size_t size_ = 0;
};

}  // namespace kestrel
