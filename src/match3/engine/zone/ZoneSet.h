#pragma once
// The named zones of a play; each zone held with one reference.

#include <map>
#include <string>
#include <string_view>

namespace match3 {

class EngineZone;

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

private:
    std::map<std::string, EngineZone*, std::less<>> zones_;
};

}  // namespace match3
