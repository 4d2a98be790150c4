/*
 * Keeps one marker's state (active flag, side, counted zone reference) and reports changes to the
 * field's listener. Each zone change passes through holdZone, which keeps the reference count
 * balanced. Both install and read accept a side only after straightSide has checked it, and read
 * starts from the cleared state of initialize without telling the listener.
 */
#include "match3/engine/field/decor/DigMarker.h"

#include <optional>
#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/level/Side.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3 {

namespace {

const Side& straightSide(const Side* side, std::string_view id) {
    if (!side || !side->straight)
        throw EngineExternalError("invalid_dig_marker_side",
                                  "invalid dig marker side '" + std::string(id) + "'");
    return *side;
}

}  // namespace

void DigMarker::holdZone(EngineZone* zone) {
    // The new zone gains its reference before the old one loses its own, so passing the zone
    // already held cannot drop its count to zero in between.
    if (zone)
        zone->addRef();
    if (zone_)
        zone_->removeRef();
    zone_ = zone;
}

void DigMarker::initialize() {
    active = false;
    side = nullptr;
    holdZone(nullptr);
}

void DigMarker::install(Field& field, EngineZone* zone, const Side& onSide) {
    // The check comes first, so a rejected side throws while the marker still has its earlier
    // state and nothing is reported.
    side = &straightSide(&onSide, onSide.id);
    active = true;
    holdZone(zone);
    field.listener().onDigMarkerUpdated(this);
}

void DigMarker::advance(Field& field, EngineZone* zone) {
    holdZone(zone);
    field.listener().onDigMarkerAdvanced(this);
}

void DigMarker::uninstall(Field& field) {
    active = false;
    field.listener().onDigMarkerUpdated(this);
}

void DigMarker::save(kestrel::IStore& store, const ZoneToID& zoneID) const {
    store.storeBoolean("active", active);
    if (!active)
        return;
    store.storeInt("zone", zoneID(zone_));
    store.storeStringID("side", side ? std::string(side->id) : std::string());
}

void DigMarker::read(kestrel::IRead& read, const IDToZone& zoneOf) {
    initialize();
    if (!read.readBoolean("active", false))
        return;
    const std::string id = read.readString("side", std::nullopt).value_or("");
    EngineZone* zone = zoneOf(read.readInt("zone", 0));
    side = &straightSide(Side::Find(id), id);
    active = true;
    holdZone(zone);
}

}  // namespace match3
