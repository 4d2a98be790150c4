/*
 * Manages an ordered list of fossils that it owns, along with its saved form. Reading appends what
 * FossilTemplate::Read returns, and resetting disposes what is left.
 */
#include "match3/level/fossil/FossilSet.h"

#include <algorithm>

#include "match3/level/fossil/FossilTemplate.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

void FossilSet::remove(FossilTemplate* fossil) {
    auto it = std::find(list.begin(), list.end(), fossil);
    if (it != list.end())
        list.erase(it);
}

void FossilSet::reset() {
    while (!list.empty()) {
        // Each fossil leaves the list before it is disposed, so the list never holds a record
        // already given back to the pool.
        FossilTemplate* last = list.back();
        list.pop_back();
        last->dispose();
    }
}

FossilTemplate* FossilSet::find(int32_t row, int32_t column) const {
    // Where fossils overlap, the one added earliest wins.
    for (FossilTemplate* f : list)
        if (f->containsCell(row, column))
            return f;
    return nullptr;
}

void FossilSet::store(kestrel::IStore& store) const {
    if (list.empty())
        return;
    store.storeListBegin("fossils");
    for (const FossilTemplate* f : list) {
        store.storeListElementBegin();
        f->store(store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void FossilSet::read(kestrel::IRead& read) {
    if (!read.beginReadList("fossils"))
        return;
    while (read.beginReadListElement()) {
        // Existing fossils stay, so a caller that wants to replace the contents must call reset
        // first.
        add(FossilTemplate::Read(read));
        read.endReadListElement();
    }
    read.endReadList();
}

}  // namespace match3
