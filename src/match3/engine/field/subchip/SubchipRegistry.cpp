/*
 * Stores a subchip as a nested object and rebuilds it from one. Saving writes the id ahead of the
 * subchip's own keys; loading uses that id to choose the kind, then lets the new subchip read its
 * keys while the object is still open.
 */
#include "match3/engine/field/subchip/SubchipRegistry.h"

#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/subchip/SubchipEnergycube.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3::engine {

Subchip* SubchipRegistry::Make(std::string_view id, kestrel::IRead& read) {
    if (id == EnergycubeID)
        return SubchipEnergycube::Read(read);
    return nullptr;
}

void SubchipRegistry::Save(const Subchip& subchip, kestrel::IStore& store) {
    store.storeObjectBegin("subchip");
    store.storeStringID("id", subchip.getID());
    subchip.save(store);
    store.storeObjectEnd();
}

Subchip* SubchipRegistry::Load(Match3Engine& engine, kestrel::IRead& read) {
    if (!read.beginReadObject("subchip"))
        return nullptr;
    const std::string id = read.readString("id", std::string()).value_or(std::string());
    Subchip* subchip = Make(id, read);
    if (!subchip) {
        // The object is closed before the throw, so the reader is not left inside it.
        read.endReadObject();
        throw EngineExternalError("unknown_subchip", "Snapshot subchip id '" + id + "' is unknown");
    }
    subchip->read(engine, read);
    read.endReadObject();
    return subchip;
}

}  // namespace match3::engine
