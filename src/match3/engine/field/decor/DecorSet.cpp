/*
 * Keeps counted references to decor in two lists: the board's set, and the numbering that lets a
 * snapshot name decor by number. On saving, the set goes first, since getDecorID hands out the
 * numbers that DecorNumbers::save then writes. On loading, DecorNumbers goes first, so that
 * DecorSet::read can look the numbers up.
 */
#include "match3/engine/field/decor/DecorSet.h"

#include <algorithm>
#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

int32_t DecorNumbers::getDecorID(Decor* decor) {
    if (!decor)
        return 0;
    // The reference taken for a new entry keeps its address from being reused through the pool, so
    // a pointer match means the same decor. The first decor met gets 1, the next 2, and the first
    // asked again still gets 1.
    auto it = std::find(numbered_.begin(), numbered_.end(), decor);
    if (it == numbered_.end()) {
        decor->addRef();
        numbered_.push_back(decor);
        return static_cast<int32_t>(numbered_.size());
    }
    return static_cast<int32_t>(it - numbered_.begin()) + 1;
}

Decor* DecorNumbers::getDecor(int32_t number) const {
    if (number <= 0 || static_cast<size_t>(number) > numbered_.size())
        return nullptr;
    return numbered_[static_cast<size_t>(number) - 1];
}

void DecorNumbers::save(kestrel::IStore& store) const {
    if (numbered_.empty())
        return;
    store.storeListBegin("decor");
    for (const Decor* decor : numbered_) {
        store.storeListElementBegin();
        decor->save(store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void DecorNumbers::read(kestrel::IRead& read) {
    clear();
    if (!read.beginReadList("decor"))
        return;
    while (read.beginReadListElement()) {
        Decor* decor = Decor::Read(read);
        decor->addRef();
        numbered_.push_back(decor);
        read.endReadListElement();
    }
    read.endReadList();
}

void DecorNumbers::clear() {
    // The list is emptied before the references drop, so removeRef, which can dispose a decor,
    // runs with no entry left in numbered_.
    std::vector<Decor*> held;
    held.swap(numbered_);
    for (Decor* decor : held)
        decor->removeRef();
}

void DecorSet::add(Field& field, Decor* decor) {
    // The index is overwritten, so the decor must be in no set yet.
    decor->index = static_cast<int32_t>(list_.size());
    list_.push_back(decor);
    decor->addRef();
    field.listener().onDecorAdded(decor);
}

void DecorSet::remove(Field& field, Decor* decor) {
    if (decor->index < 0)
        return;
    const size_t at = static_cast<size_t>(decor->index);
    Decor* last = list_.back();
    list_[at] = last;
    // With A, B, C in the list, removing A leaves C, B and gives C index 0. When the decor is
    // itself the last, this sets its own index, so the -1 must come after.
    last->index = static_cast<int32_t>(at);
    list_.pop_back();
    decor->index = -1;
    // The listener still sees the decor when the set held its last reference.
    field.listener().onDecorRemoved(decor);
    decor->removeRef();
}

void DecorSet::reset() {
    while (!list_.empty()) {
        Decor* decor = list_.back();
        list_.pop_back();
        decor->index = -1;
        decor->removeRef();
    }
}

void DecorSet::save(DecorNumbers& saver, kestrel::IStore& store) const {
    store.storeListBegin("decors");
    for (Decor* decor : list_) {
        store.storeListElementBegin();
        store.storeInt("id", saver.getDecorID(decor));
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void DecorSet::read(const DecorNumbers& loader, kestrel::IRead& read) {
    if (!read.beginReadList("decors"))
        return;
    while (read.beginReadListElement()) {
        const int32_t id = read.readInt("id", 0);
        Decor* decor = loader.getDecor(id);
        // A snapshot may come from storage or another device: a number that the decor list
        // does not hold is damage, not a decor to leave out.
        if (!decor && id != 0)
            throw EngineExternalError("invalid_decor_id",
                                      "snapshot decor id " + std::to_string(id) + " is not listed");
        // Only id 0 gets here without a decor, and its element is passed over.
        if (decor) {
            decor->addRef();
            decor->index = static_cast<int32_t>(list_.size());
            list_.push_back(decor);
        }
        read.endReadListElement();
    }
    read.endReadList();
}

}  // namespace match3
