/*
 * Keeps a set of tag and cell pairs as a mask plus a linked list, both drawn from free lists. Add
 * creates the set with its first pair and Reset gives everything back, so a caller must keep the
 * pointer each returns in place of the one it passed. The queries take a null set as empty.
 */
#include "match3/engine/field/tagging/CellTagged.h"

#include "utils/FreeList.h"

namespace match3 {

bool CellTagged::Contains(const CellTagged* set, int32_t tag) {
    if (!mayHold(set, tag))
        return false;
    // The mask can only rule a tag out: tags 1 and 33 share bit 1, so the entries decide.
    for (const Entry* e = set->first_; e; e = e->next) {
        if (e->tag == tag)
            return true;
    }
    return false;
}

bool CellTagged::ContainsPair(const CellTagged* set, int32_t tag, const EngineCell* cell) {
    if (!mayHold(set, tag))
        return false;
    for (const Entry* e = set->first_; e; e = e->next) {
        if (e->tag == tag && e->cell == cell)
            return true;
    }
    return false;
}

bool CellTagged::ContainsOther(const CellTagged* set, int32_t tag, const EngineCell* cell) {
    if (!mayHold(set, tag))
        return false;
    for (const Entry* e = set->first_; e; e = e->next) {
        // A pair recorded without a cell counts as another cell for any real one.
        if (e->tag == tag && e->cell != cell)
            return true;
    }
    return false;
}

CellTagged* CellTagged::Add(CellTagged* set, int32_t tag, EngineCell* cell) {
    // One tag may be held once per cell, so only an exact pair is a duplicate.
    if (tag == 0 || ContainsPair(set, tag, cell))
        return set;
    if (!set) {
        set = kestrel::FreeList<CellTagged>::Immortal().Take();
        set->mask_ = 0;
        set->first_ = nullptr;
    }
    set->mask_ |= bit(tag);
    Entry* entry = kestrel::FreeList<Entry>::Immortal().Take();
    entry->tag = tag;
    entry->cell = cell;
    entry->next = set->first_;
    set->first_ = entry;
    return set;
}

CellTagged* CellTagged::Reset(CellTagged* set) {
    if (!set)
        return nullptr;
    for (Entry* e = set->first_; e;) {
        Entry* next = e->next;
        e->next = nullptr;
        e->cell = nullptr;
        kestrel::FreeList<Entry>::Immortal().Give(e);
        e = next;
    }
    set->first_ = nullptr;
    set->mask_ = 0;
    kestrel::FreeList<CellTagged>::Immortal().Give(set);
    return nullptr;
}

}  // namespace match3
