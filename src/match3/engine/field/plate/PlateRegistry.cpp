/*
 * Maps a saved plate id to the reader of its kind and writes the same form back. Read takes the
 * id, has Make build the plate and then lets the plate read its remaining keys; Save writes the id
 * and then those keys.
 */
#include "match3/engine/field/plate/PlateRegistry.h"

#include <optional>
#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/plate/PlateSolid.h"
#include "match3/engine/field/plate/TripleBlocker.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3::engine {

Plate* PlateRegistry::Make(std::string_view id, kestrel::IRead& archive) {
    // Each id compared here must equal what the kind's getID returns, since Save writes that text.
    if (id == BlockerID)
        return PlateBlocker::Read(archive);
    if (id == TripleBlockerID)
        return TripleBlocker::Read(archive);
    if (id == SolidID)
        return PlateSolid::Read(archive);
    return nullptr;
}

Plate* PlateRegistry::Read(Match3Engine& engine, kestrel::IRead& archive) {
    const std::string id = archive.readString("id", std::nullopt).value_or("");
    Plate* plate = Make(id, archive);
    if (!plate)
        throw EngineExternalError("invalid_plate", "can't read plate " + id);
    try {
        // The plate is not bound to a border yet, so a kind's read cannot rely on one.
        plate->read(engine, archive);
    } catch (...) {
        // A record that fails to read leaves no plate behind.
        plate->dispose();
        throw;
    }
    return plate;
}

void PlateRegistry::Save(kestrel::IStore& store, const Plate& plate) {
    store.storeStringID("id", plate.getID());
    plate.save(store);
}

}  // namespace match3::engine
