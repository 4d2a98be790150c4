/*
 * Creates, stores and deletes the single tiles of a cell. Each points to a shared kind it does not
 * own, so dispose drops the pointer without deleting the kind.
 */
#include "match3/level/tile/TileTemplate.h"

#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileType.h"

namespace match3 {

TileTemplate* TileTemplate::Make(const TileType& type) {
    auto* t = new TileTemplate();
    t->type = &type;
    return t;
}

TileTemplate* TileTemplate::Read(kestrel::IRead& read) {
    const TileType* type = TileRegistry::Read(read);
    return type ? Make(*type) : nullptr;
}

void TileTemplate::store(kestrel::IStore& store) const {
    type->store(store);
}

void TileTemplate::dispose() {
    type = nullptr;
    next = nullptr;
    delete this;
}

}  // namespace match3
