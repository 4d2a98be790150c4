/*
 * Numbers zones by first appearance, with a map from zone to index and a vector from index back to
 * zone that always grow together.
 */
#include "match3/engine/zone/ZoneNumbers.h"

#include "match3/engine/zone/EngineZone.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

int32_t ZoneNumbers::getZoneID(EngineZone* zone) {
    // The candidate index is the size before the push, so it equals the position the zone takes in
    // numbered_.
    auto [it, inserted] = indexOf_.try_emplace(zone, static_cast<int32_t>(numbered_.size()));
    if (inserted) {
        zone->addRef();
        numbered_.push_back(zone);
    }
    return it->second;
}

EngineZone* ZoneNumbers::getZone(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= numbered_.size())
        return nullptr;
    return numbered_[static_cast<size_t>(index)];
}

void ZoneNumbers::save(kestrel::IStore& store) const {
    store.storeListBegin("zones");
    for (const EngineZone* zone : numbered_) {
        store.storeListElementBegin();
        zone->save(store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void ZoneNumbers::read(kestrel::IRead& read) {
    clear();
    if (!read.beginReadList("zones"))
        return;
    while (read.beginReadListElement()) {
        // Make returns a count of 0; getZoneID takes the table's reference.
        getZoneID(EngineZone::Read(read));
        read.endReadListElement();
    }
    read.endReadList();
}

void ZoneNumbers::clear() {
    // The table is emptied first, so it never lists a zone already released.
    std::vector<EngineZone*> held;
    held.swap(numbered_);
    indexOf_.clear();
    for (EngineZone* zone : held)
        zone->removeRef();
}

}  // namespace match3
