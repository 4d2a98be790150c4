/*
 * Maps the saved id of a tile to the function that builds it, in one table shared by the whole
 * process. Make looks an id up there and Register adds to it; both reach the table through one
 * accessor, which fills in the engine's own kinds on first use. A kind registered later therefore
 * lands in a table that already holds them and can replace one.
 */
#include "match3/engine/field/tile/TileRegistry.h"

#include "match3/engine/field/PieceFactoryTable.h"
#include "match3/engine/field/tile/BeltTile.h"
#include "match3/engine/field/tile/RoadTile.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/field/tile/TileEngineIce.h"
#include "match3/engine/field/tile/TileEngineJam.h"

namespace match3::engine {

namespace {
// The kinds the engine itself saves.
PieceFactoryTable<Tile> withBuiltInKinds() {
    PieceFactoryTable<Tile> kinds;
    kinds.add(TileRegistry::BeltID, [](Field& field, kestrel::IRead& archive) -> Tile* {
        return BeltTile::Read(field, archive);
    });
    kinds.add(TileRegistry::IceID, [](Field& field, kestrel::IRead& archive) -> Tile* {
        return TileEngineIce::Read(field, archive);
    });
    kinds.add(TileRegistry::GoldenID, [](Field& field, kestrel::IRead& archive) -> Tile* {
        return TileEngineGold::Read(field, archive);
    });
    // Jam takes nothing from the archive, so its factory leaves the second argument unnamed and
    // calls Make directly.
    kinds.add(TileRegistry::JamID,
              [](Field& field, kestrel::IRead&) -> Tile* { return TileEngineJam::Make(field); });
    kinds.add(TileRegistry::GumID, [](Field& field, kestrel::IRead& archive) -> Tile* {
        return TileEngineGum::Read(field, archive);
    });
    kinds.add(TileRegistry::GrassID, [](Field& field, kestrel::IRead& archive) -> Tile* {
        return TileEngineGrass::Read(field, archive);
    });
    kinds.add(TileRegistry::RoadID, [](Field& field, kestrel::IRead& archive) -> Tile* {
        return RoadTile::Read(field, archive);
    });
    return kinds;
}

PieceFactoryTable<Tile>& table() {
    // Built on the first call, so a Register run during another file's static initialisation
    // already finds the built-in kinds.
    static PieceFactoryTable<Tile> kinds = withBuiltInKinds();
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
