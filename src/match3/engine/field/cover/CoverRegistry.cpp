/*
 * Turns saved cover ids into live covers through one table that the whole process shares. The
 * table is filled with the built-in kinds on first use, and later registrations go into that same
 * table, so lookups and registrations work on the same set of kinds. The factory found for an id
 * reads its own keys from the archive.
 */
#include "match3/engine/field/cover/CoverRegistry.h"

#include <string>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/PieceFactoryTable.h"
#include "match3/engine/field/cover/BlockCoverKinds.h"
#include "match3/engine/field/cover/CollectorCovers.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/GardenStoneSnakeKinds.h"
#include "match3/engine/field/cover/MechanismCovers.h"

namespace match3::engine {

namespace {
// The kinds the engine itself saves.
PieceFactoryTable<Cover> withBuiltInKinds() {
    PieceFactoryTable<Cover> kinds;
    kinds.add(CoverBound::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverBound::Read(field, archive);
    });
    CollectorCovers::AddKinds(kinds);
    AddMechanismCoverKinds(kinds);
    AddBlockCoverKinds(kinds);
    GardenStoneSnakeKinds::AddSnapshotKinds(kinds);
    return kinds;
}

// Built on the first call, so a registration made during another file's static initialisation
// finds the built-in kinds already in place and can replace one of them.
PieceFactoryTable<Cover>& table() {
    static PieceFactoryTable<Cover> kinds = withBuiltInKinds();
    return kinds;
}
}  // namespace

Cover* CoverRegistry::Make(Field& field, std::string_view id, kestrel::IRead& archive) {
    return table().make(field, id, archive);
}

Cover* CoverRegistry::Make(Field& field, std::string_view id, kestrel::IRead& archive,
                           const EngineCell& cell) {
    // Only external errors get the position: "bad key" for row 3, column 5 becomes "bad key at row
    // 3, column 5". Other exceptions pass through unchanged.
    try {
        return table().make(field, id, archive);
    } catch (const EngineExternalError& e) {
        throw EngineExternalError(e.code(), std::string(e.what()) + " at row " +
                                                std::to_string(cell.row) + ", column " +
                                                std::to_string(cell.column));
    }
}

void CoverRegistry::Register(std::string_view id, Factory factory) {
    table().add(id, factory);
}

}  // namespace match3::engine
