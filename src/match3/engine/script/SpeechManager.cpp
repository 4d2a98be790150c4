/*
 * Swaps, saves and restores one owned speech; each replacement passes through changeSticky, which
 * disposes the speech it displaces.
 */
#include "match3/engine/script/SpeechManager.h"

#include <utility>

#include "match3/engine/script/SpeechInfo.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

void SpeechManager::changeSticky(SpeechInfo* speech) {
    if (SpeechInfo* old = std::exchange(sticky_, speech))
        old->dispose();
}

void SpeechManager::store(kestrel::IStore& store) const {
    if (!sticky_)
        return;
    store.storeObjectBegin("sticky");
    sticky_->store(store);
    store.storeObjectEnd();
}

void SpeechManager::read(kestrel::IRead& read) {
    if (!read.beginReadObject("sticky"))
        return;
    // Read in full before the swap, so an exception raised here leaves the current sticky speech
    // in place.
    SpeechInfo* speech = SpeechInfo::Read(read);
    read.endReadObject();
    changeSticky(speech);
}

}  // namespace match3
