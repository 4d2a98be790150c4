/*
 * Records distinct hit tags in a mask and a list, and answers whether a hit's tag was already
 * taken. Add and AddFrom take a set from the free list when there is none, and Reset returns it
 * with its entries, so callers keep the returned pointer.
 */
#include "match3/engine/field/tagging/Tagged.h"

#include "match3/engine/hit/HitSource.h"
#include "utils/FreeList.h"

namespace match3 {

bool Tagged::Contains(const Tagged* set, const HitSource& hit) {
    // Only this query honours the bypass; ContainsTag sees the bare tag.
    if (hit.flags & HitSource::FLAG_BYPASS_TAG)
        return false;
    return ContainsTag(set, hit.tag);
}

bool Tagged::ContainsTag(const Tagged* set, int32_t tag) {
    if (tag == 0 || !set || (set->mask_ & bit(tag)) == 0)
        return false;
    for (const Entry* e = set->first_; e; e = e->next) {
        if (e->tag == tag)
            return true;
    }
    return false;
}

Tagged* Tagged::Add(Tagged* set, int32_t tag) {
    if (tag == 0 || ContainsTag(set, tag))
        return set;
    if (!set) {
        set = kestrel::FreeList<Tagged>::Immortal().Take();
        set->mask_ = 0;
        set->first_ = nullptr;
    }
    set->mask_ |= bit(tag);
    Entry* entry = kestrel::FreeList<Entry>::Immortal().Take();
    entry->tag = tag;
    entry->next = set->first_;
    set->first_ = entry;
    return set;
}

Tagged* Tagged::AddFrom(Tagged* set, const Tagged* other) {
    if (!other)
        return set;
    if (!set) {
        set = kestrel::FreeList<Tagged>::Immortal().Take();
        set->mask_ = 0;
        set->first_ = nullptr;
    }
    // With the masks merged first, each Add below walks the list instead of stopping at the mask;
    // the entries still decide.
    set->mask_ |= other->mask_;
    // Add pushes to the front, so a list of 5, 3 lands in an empty set as 3, 5.
    for (const Entry* e = other->first_; e; e = e->next)
        set = Add(set, e->tag);
    return set;
}

Tagged* Tagged::Reset(Tagged* set) {
    if (!set)
        return nullptr;
    for (Entry* e = set->first_; e;) {
        Entry* next = e->next;
        e->next = nullptr;
        kestrel::FreeList<Entry>::Immortal().Give(e);
        e = next;
    }
    set->first_ = nullptr;
    set->mask_ = 0;
    kestrel::FreeList<Tagged>::Immortal().Give(set);
    return nullptr;
}

}  // namespace match3
