#include "match3/engine/field/tile/TileRegistry.h"

#include "match3/engine/field/PieceFactoryTable.h"

namespace match3::engine {

namespace {
PieceFactoryTable<Tile>& table() {
    static PieceFactoryTable<Tile> kinds;
    return kinds;
}
}  // namespace

Tile* TileRegistry::Make(Field& field, std::string_view id, kestrel::IRead& archive) {
    return table().make(field, id, archive);
}

void TileRegistry::Register(std::string_view id, Factory factory) {
    table().add(id, factory);
}

}  // namespace match3::engine
