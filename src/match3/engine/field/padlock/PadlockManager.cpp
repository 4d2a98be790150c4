/*
 * Moves padlocks between two owning lists: add puts one on the board list, remove shifts it to the
 * removed list, and reset deletes the contents of both. Activity is worked out for the whole board
 * list in updateActives. remove calls that itself, while add leaves it to the caller, so a batch
 * can be added before one update.
 */
#include "match3/engine/field/padlock/PadlockManager.h"

#include <algorithm>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockTask.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

void PadlockManager::add(EnginePadlock* padlock) {
    padlocks_.push_back(padlock);
    padlock->onAdded(field_);
}

void PadlockManager::remove(EnginePadlock* padlock) {
    auto it = std::find(padlocks_.begin(), padlocks_.end(), padlock);
    if (it == padlocks_.end())
        return;
    // The padlock changes lists before onRemoved and updateActives run, so the update no longer
    // visits it and a second remove of it returns early.
    padlocks_.erase(it);
    removed_.push_back(padlock);
    padlock->onRemoved(field_);
    updateActives();
    field_.engine().queueRescan();
}

void PadlockManager::reset() {
    while (!padlocks_.empty()) {
        delete padlocks_.back();
        padlocks_.pop_back();
    }
    for (EnginePadlock* padlock : removed_)
        delete padlock;
    removed_.clear();
}

// All tasks are unregistered before any is registered, so registration follows list order even
// when activity changes in the middle. If A and C were active and B becomes active between them,
// adding only B would give A, C, B; starting over gives A, B, C.
void PadlockManager::updateActives() {
    for (EnginePadlock* padlock : padlocks_) {
        padlock->updateActive();
        padlock->unregisterTasks();
    }
    for (EnginePadlock* padlock : padlocks_)
        padlock->registerTasks();
}

bool PadlockManager::coversBorder(const EngineBorder& border) const {
    for (const EnginePadlock* padlock : padlocks_) {
        if (padlock->coversBorder(border))
            return true;
    }
    return false;
}

EnginePadlock* PadlockManager::findByGuid(std::string_view guid) const {
    for (EnginePadlock* padlock : padlocks_) {
        // If two padlocks share a guid, the one added first is found.
        if (padlock->guid == guid)
            return padlock;
    }
    return nullptr;
}

void PadlockManager::save(kestrel::IStore& store) const {
    store.storeListBegin("padlocks");
    for (const EnginePadlock* padlock : padlocks_) {
        store.storeListElementBegin();
        padlock->save(store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void PadlockManager::read(kestrel::IRead& read) {
    if (!read.beginReadList("padlocks"))
        return;
    while (read.beginReadListElement()) {
        // Padlocks are appended in saved order, after those already on the board.
        add(EnginePadlock::Read(read));
        read.endReadListElement();
    }
    read.endReadList();
}

}  // namespace match3
