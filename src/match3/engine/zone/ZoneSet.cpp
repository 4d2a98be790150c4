#include "match3/engine/zone/ZoneSet.h"

#include "match3/engine/zone/EngineZone.h"

namespace match3 {

void ZoneSet::add(const std::string& name, EngineZone* zone) {
    zone->addRef();
    auto [it, inserted] = zones_.try_emplace(name, zone);
    if (!inserted) {
        EngineZone* old = it->second;
        it->second = zone;
        old->removeRef();
    }
}

EngineZone* ZoneSet::getZone(std::string_view name) const {
    auto it = zones_.find(name);
    return it == zones_.end() ? nullptr : it->second;
}

void ZoneSet::reset() {
    std::map<std::string, EngineZone*, std::less<>> zones;
    zones.swap(zones_);
    for (auto& [name, zone] : zones)
        zone->removeRef();
}

}  // namespace match3
