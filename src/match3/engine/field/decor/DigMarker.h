#pragma once
// The dig marker of level scripts: a mark standing on one straight side of a zone, for the
// views and the scripts only; it changes no rule. It holds a reference to its zone.

#include <cstdint>
#include <functional>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EngineZone;
class Field;
class Side;

class DigMarker {
public:
    using ZoneToID = std::function<int32_t(const EngineZone*)>;
    using IDToZone = std::function<EngineZone*(int32_t)>;

    DigMarker() = default;
    DigMarker(const DigMarker&) = delete;
    DigMarker& operator=(const DigMarker&) = delete;
    ~DigMarker() { initialize(); }

    // Inactive, with no zone and no side, without a report.
    void initialize();
    // Active at the zone's side, then onDigMarkerUpdated. A side that is not straight raises
    // "invalid_dig_marker_side".
    void install(Field& field, EngineZone* zone, const Side& side);
    // Moves to the zone (active or not), then onDigMarkerAdvanced.
    void advance(Field& field, EngineZone* zone);
    // Inactive (zone and side stay), then onDigMarkerUpdated.
    void uninstall(Field& field);

    // "active", and only while active "zone" (the snapshot's id of the zone) and "side".
    void save(kestrel::IStore& store, const ZoneToID& zoneID) const;
    // The keys of save; a side that names no straight side raises "invalid_dig_marker_side".
    void read(kestrel::IRead& read, const IDToZone& zoneOf);

    bool active = false;
    EngineZone* zone() const { return zone_; }
    const Side* side = nullptr;

private:
    void holdZone(EngineZone* zone);

    EngineZone* zone_ = nullptr;
};

}  // namespace match3
