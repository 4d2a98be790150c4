/*
 * Keeps raw fossil pointers in a vector and mirrors each position in the fossil's listIndex, which
 * lets remove find its entry without a search. Cell links are left to Fossil::onAdded and
 * onRemoved, and read passes each loaded fossil through add, so loaded fossils meet the same
 * placement checks.
 */
#include "match3/engine/field/fossils/EngineFossilSet.h"

#include "match3/engine/field/fossils/Fossil.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

void EngineFossilSet::add(Field& field, Fossil* fossil) {
    fossil->listIndex = static_cast<int32_t>(list_.size());
    list_.push_back(fossil);
    try {
        fossil->onAdded(field);
    } catch (...) {
        // A fossil that cannot be placed links no cell; it is dropped here.
        list_.pop_back();
        fossil->dispose();
        throw;
    }
}

void EngineFossilSet::remove(Field& field, Fossil* fossil) {
    // Unlinking runs first, so if it throws, the list is unchanged.
    fossil->onRemoved(field);
    const size_t at = static_cast<size_t>(fossil->listIndex);
    Fossil* last = list_.back();
    // Removing A from [A, B, C] gives [C, B] with C's listIndex 0. When the fossil is itself the
    // last, it is written over itself, so its listIndex may become -1 only afterwards.
    list_[at] = last;
    last->listIndex = static_cast<int32_t>(at);
    list_.pop_back();
    fossil->listIndex = -1;
}

void EngineFossilSet::reset() {
    while (!list_.empty()) {
        Fossil* fossil = list_.back();
        list_.pop_back();
        fossil->dispose();
    }
}

void EngineFossilSet::save(kestrel::IStore& store) const {
    if (list_.empty())
        return;
    store.storeListBegin("list");
    for (const Fossil* fossil : list_) {
        store.storeListElementBegin();
        fossil->save(store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void EngineFossilSet::read(Field& field, kestrel::IRead& read) {
    if (!read.beginReadList("list"))
        return;
    while (read.beginReadListElement()) {
        Fossil* fossil = Fossil::Read(read);
        read.endReadListElement();
        add(field, fossil);
    }
    read.endReadList();
}

}  // namespace match3
