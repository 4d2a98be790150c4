#pragma once
// The named zones of a play; each zone held with one reference. In a snapshot the set is the
// list "namedzones" of {"name", "zone"} in ascending name order, "zone" being the index the
// snapshot's ZoneNumbers gave the zone.

#include <map>
#include <string>
#include <string_view>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EngineZone;
class ZoneNumbers;

class ZoneSet {
public:
    ZoneSet() = default;
    ZoneSet(const ZoneSet&) = delete;
    ZoneSet& operator=(const ZoneSet&) = delete;
    ~ZoneSet() { reset(); }

    // Takes a reference; a zone already under the name is released and replaced.
    void add(const std::string& name, EngineZone* zone);
    EngineZone* getZone(std::string_view name) const;
    void reset();

    // One element per name into the list the caller opened.
    void save(ZoneNumbers& saver, kestrel::IStore& store) const;
    // Adds the zone of every element of the list the caller entered. Raises
    // EngineExternalError "invalid_zone" for an element without a name or whose index is not
    // in the snapshot's zone table.
    void read(const ZoneNumbers& loader, kestrel::IRead& read);

private:
    std::map<std::string, EngineZone*, std::less<>> zones_;
};

}  // namespace match3
