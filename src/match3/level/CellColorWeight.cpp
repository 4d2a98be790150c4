/*
 * Builds, checks, copies and writes the per-colour weights that cells share. Make is the single
 * source of records, so Read and clone both start from zeros and a count of no references. Weights
 * are stored by colour index while records carry colour ids, and Read and store convert between
 * the two.
 */
#include "match3/level/CellColorWeight.h"

#include <string>

#include "match3/level/LevelErrors.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

CellColorWeight* CellColorWeight::Make() {
    CellColorWeight* w = kestrel::FreeList<CellColorWeight>::Immortal().Take();
    // Clears whatever a recycled record's former holder left in it.
    w->weights.fill(0);
    return w;
}

CellColorWeight* CellColorWeight::Read(kestrel::IRead& read) {
    CellColorWeight* w = Make();
    try {
        // Without a list "w" the record stays at all zeros, which is not an error.
        if (!read.beginReadList("w"))
            return w;
        int32_t position = 0;
        while (read.beginReadListElement()) {
            const int32_t id = read.readInt("id", -1);
            // An element without an id takes its colour from its position: the first is purple,
            // stored at index 2. Id 31 is super, stored at index 1. A repeated colour overwrites
            // the earlier weight.
            const Color& color = id == -1 ? Color::Exact(position) : Color::Parse(id);
            w->weights[static_cast<size_t>(color.get_index())] = read.readInt("value", 0);
            read.endReadListElement();
            ++position;
        }
        read.endReadList();
    } catch (...) {
        // Nobody holds a reference yet, so the record goes straight back to its pool before the
        // error travels on.
        w->dispose();
        throw;
    }
    return w;
}

void CellColorWeight::check(int32_t entry) const {
    for (const Color* color : Color::ALL) {
        const int32_t weight = weights[static_cast<size_t>(color->get_index())];
        if (weight < 0 || weight > MaxWeight) {
            throw LevelDataError("invalid_color_weight",
                                 "colour weight entry " + std::to_string(entry) + " has weight " +
                                     std::to_string(weight) + " for colour " +
                                     std::to_string(color->id) + "; weights must be 0 to " +
                                     std::to_string(MaxWeight));
        }
    }
}

CellColorWeight* CellColorWeight::makeEditableCopy() {
    // A count of 0 also leads to a clone. The clone starts without references and this record's
    // count is left as it was.
    return refs() == 1 ? this : clone();
}

CellColorWeight* CellColorWeight::clone() const {
    CellColorWeight* copy = Make();
    copy->weights = weights;
    return copy;
}

void CellColorWeight::store(kestrel::IStore& store) const {
    store.storeListBegin("w");
    for (const Color* color : Color::ALL) {
        store.storeListElementBegin();
        store.storeInt("id", color->id);
        store.storeInt("value", weights[static_cast<size_t>(color->get_index())]);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void CellColorWeight::dispose() {
    kestrel::FreeList<CellColorWeight>::Immortal().Give(this);
}

}  // namespace match3
