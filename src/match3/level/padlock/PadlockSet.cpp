/*
 * Keeps an ordered list of owned padlocks, found by pointer and not by guid. Reading appends in
 * stored order, and storing writes the list in its current order.
 */
#include "match3/level/padlock/PadlockSet.h"

#include <algorithm>

#include "match3/level/padlock/Padlock.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

bool PadlockSet::remove(Padlock* padlock) {
    auto it = std::find(padlocks.begin(), padlocks.end(), padlock);
    if (it == padlocks.end())
        return false;
    padlocks.erase(it);
    return true;
}

int32_t PadlockSet::movePadlock(Padlock* padlock, int32_t target) {
    auto it = std::find(padlocks.begin(), padlocks.end(), padlock);
    if (it == padlocks.end())
        return -1;
    const auto former = static_cast<int32_t>(it - padlocks.begin());
    padlocks.erase(it);
    const auto size = static_cast<int32_t>(padlocks.size());
    // The target counts positions after the removal. Moving A in [A, B, C] to 5 leaves a size of
    // 2, so the target becomes 2, the list [B, C, A] and the result 0.
    const int32_t at = target < 0 ? 0 : (target > size ? size : target);
    padlocks.insert(padlocks.begin() + at, padlock);
    return former;
}

void PadlockSet::reset() {
    while (!padlocks.empty()) {
        Padlock* last = padlocks.back();
        // Taken off the list before it is disposed, so the list never holds a pointer to a deleted
        // padlock.
        padlocks.pop_back();
        last->dispose();
    }
}

void PadlockSet::read(kestrel::IRead& read) {
    if (!read.beginReadList("padlocks"))
        return;
    while (read.beginReadListElement()) {
        // The set owns the padlock from here on; those already added stay if a later one fails to
        // read.
        add(Padlock::Read(read));
        read.endReadListElement();
    }
    read.endReadList();
}

void PadlockSet::store(kestrel::IStore& store) const {
    store.storeListBegin("padlocks");
    for (const Padlock* p : padlocks) {
        store.storeListElementBegin();
        p->store(store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

}  // namespace match3
