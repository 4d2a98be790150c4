#include "match3/engine/field/cover/CoverPadlock.h"

#include <algorithm>
#include <optional>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/level/cover/CoverLayer.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

CoverPadlock* CoverPadlock::Make(Field& field) {
    CoverPadlock* cover = Take();
    cover->initializeCover(field);
    cover->padlocks.clear();
    return cover;
}

CoverPadlock* CoverPadlock::Read(Field& field, kestrel::IRead& archive) {
    // Every padlock is found before the cover is taken: a damaged archive fails its reads, and
    // a cover taken first would never go back to its pool.
    std::vector<EnginePadlock*> padlocks;
    if (archive.beginReadList("padlocks")) {
        while (archive.beginReadListElement()) {
            const std::string guid = archive.readString("guid", std::nullopt).value_or("");
            EnginePadlock* padlock = field.padlockManager().findByGuid(guid);
            if (!padlock)
                // The archive is a snapshot, which may come from storage or another device.
                throw EngineExternalError("invalid-padlock-guid",
                                          "Cannot find matching padlock to load padlock cover");
            padlocks.push_back(padlock);
            archive.endReadListElement();
        }
        archive.endReadList();
    }
    // A cover goes the moment its last padlock does: one without any would lock its cell for
    // good, and no padlock could ever take it away.
    if (padlocks.empty())
        throw EngineExternalError("invalid-padlock-cover", "A padlock cover holds no padlock");
    CoverPadlock* cover = Make(field);
    cover->padlocks = std::move(padlocks);
    return cover;
}

void CoverPadlock::dispose() {
    Cover::dispose();
    padlocks.clear();
    giveBack();
}

int32_t CoverPadlock::getLayer() const {
    return CoverLayer::Padlock;
}

void CoverPadlock::save(kestrel::IStore& store) const {
    store.storeListBegin("padlocks");
    for (const EnginePadlock* padlock : padlocks) {
        store.storeListElementBegin();
        store.storeText("guid", padlock->guid);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void CoverPadlock::addPadlock(Field&, EnginePadlock* padlock) {
    padlocks.push_back(padlock);
}

void CoverPadlock::removePadlock(Field& field, EnginePadlock* padlock) {
    auto it = std::find(padlocks.begin(), padlocks.end(), padlock);
    if (it != padlocks.end())
        padlocks.erase(it);
    if (padlocks.empty())
        destroyInstantly(field);
}

}  // namespace match3
