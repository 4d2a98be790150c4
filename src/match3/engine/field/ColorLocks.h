#pragma once
// The per-colour lock counts of one kind of colour lock (matching, generation or selection):
// a colour is locked while its count is not 0. Counts are kept per colour slot, so locks of
// overlapping masks end independently. The mask of the locked colours is kept with the counts,
// since every match scan asks for it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace match3 {

class ColorLocks {
public:
    static constexpr size_t SlotCount = 8;

    // Adds one per colour of the mask.
    void lock(int32_t colorMask);
    // Subtracts one per colour of the mask; whether any count reached 0.
    bool unlock(int32_t colorMask);
    // The mask of the locked colours.
    int32_t mask() const { return mask_; }
    bool isLocked(size_t slot) const { return counts_[slot] != 0; }
    // Sets every colour's count (0 frees every colour).
    void fill(int32_t count);

private:
    // Adds delta to the slot's count and keeps its bit of the mask.
    void change(size_t slot, int32_t delta);

    std::array<int32_t, SlotCount> counts_{};
    int32_t mask_ = 0;
};

}  // namespace match3
