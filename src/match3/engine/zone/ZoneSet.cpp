/*
 * Maps names to zones, holding one reference per name, so a zone under two names is held twice. A
 * snapshot stores an index for each name rather than bounds: save obtains it from ZoneNumbers, and
 * read resolves it there, which requires the zone table to be loaded first.
 */
#include "match3/engine/zone/ZoneSet.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/engine/zone/ZoneNumbers.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/Utf16.h"

namespace match3 {

void ZoneSet::add(const std::string& name, EngineZone* zone) {
    // Referencing the new zone before releasing the old one keeps a zone alive when it is added
    // again under its own name with a count of 1.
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

void ZoneSet::save(ZoneNumbers& saver, kestrel::IStore& store) const {
    // Names in UTF-16 order; the map's byte order breaks the ties of malformed names.
    std::vector<std::pair<const std::string*, EngineZone*>> sorted;
    sorted.reserve(zones_.size());
    for (const auto& [name, zone] : zones_)
        sorted.emplace_back(&name, zone);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return kestrel::Utf16::Compare(*a.first, *b.first) < 0;
    });
    for (const auto& [name, zone] : sorted) {
        store.storeListElementBegin();
        store.storeStringID("name", *name);
        // getZoneID may add the zone to the table, so the table's own list is complete only once
        // this loop has run.
        store.storeInt("zone", saver.getZoneID(zone));
        store.storeListElementEnd();
    }
}

void ZoneSet::read(const ZoneNumbers& loader, kestrel::IRead& read) {
    int32_t element = 0;
    while (read.beginReadListElement()) {
        const std::optional<std::string> name = read.readString("name", std::nullopt);
        // An element without "zone" reads as index 0 and so refers to the first zone in the table.
        const int32_t index = read.readInt("zone", 0);
        EngineZone* zone = loader.getZone(index);
        // The name is tested first because the message for a missing zone dereferences it.
        if (!name) {
            throw EngineExternalError("invalid_zone",
                                      "Named zone " + std::to_string(element) + " has no name");
        }
        if (!zone) {
            throw EngineExternalError(
                "invalid_zone",
                "Named zone \"" + *name + "\" refers to missing zone " + std::to_string(index));
        }
        // When a name occurs twice in the list, the later element wins.
        add(*name, zone);
        read.endReadListElement();
        ++element;
    }
}

}  // namespace match3
