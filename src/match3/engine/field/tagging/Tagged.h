#pragma once
// The hit tags a piece took this turn, so that one blast reaches a piece once. A 32-bit mask
// with bit (tag mod 32) per tag held answers most questions at once; the pooled entries (one
// tag each, newest first) settle the rest. A piece holds no set until its first tag; all
// operations take and return the possibly absent set. Tag 0 means none: never recorded,
// never blocking.

#include <cstdint>

namespace match3 {

class HitSource;

class Tagged {
public:
    // False for a hit that bypasses tags; else whether the set holds the hit's tag.
    static bool Contains(const Tagged* set, const HitSource& hit);
    static bool ContainsTag(const Tagged* set, int32_t tag);
    static Tagged* Add(Tagged* set, int32_t tag);
    // Takes over every tag of `other`, in its order.
    static Tagged* AddFrom(Tagged* set, const Tagged* other);
    // Releases the set and its entries; returns none.
    static Tagged* Reset(Tagged* set);

private:
    struct Entry {
        int32_t tag = 0;
        Entry* next = nullptr;
    };
    static uint32_t bit(int32_t tag) { return 1u << (static_cast<uint32_t>(tag) & 31u); }

    uint32_t mask_ = 0;
    Entry* first_ = nullptr;
};

}  // namespace match3
