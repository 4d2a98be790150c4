/*
 * Turns a level's cover template into spawn list nodes, and gives the piece factory a reader for
 * five saved cover kinds. Import picks its branch by the template's type id: the result says
 * whether the id was one of its own, while the list itself travels through the out parameter.
 * AddKinds does the matching job for snapshots, tying a kind's saved id to a function that
 * rebuilds the cover from the archive. The functions keep no state between calls.
 */
#include "match3/engine/field/cover/CollectorCovers.h"

#include <string>

#include "log/Logger.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/engine/field/cover/CoverNestPiece.h"
#include "match3/engine/field/cover/CoverPadlock.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/level/Direction.h"
#include "match3/level/cover/CoverDataBank.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeNest.h"

namespace match3 {

namespace {

std::string at(int32_t row, int32_t column) {
    return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

// The second half first, then the first, so the list (which grows at its head) places the
// first half first. Without a cell for the second half the nest is left out, as every
// multi-cell cover is, with a warning naming both cells.
CoverSpawnList* importNest(Field& field, const CoverTypeNest& nest, EngineCell& cell) {
    // The nest's direction gives the step from the first half to the second. For a nest at row 3,
    // column 4 with offsets 0 and 1, the second half goes to row 3, column 5.
    const Direction& direction = nest.direction();
    const int32_t row = cell.row + direction.offsetRow;
    const int32_t column = cell.column + direction.offsetColumn;
    EngineCell* second = field.getAnyCell(row, column);
    if (!second) {
        kestrel::Log.warning(
            "level-loader", "Nest at $(cell) left out: no cell for its second half at $(second)",
            kestrel::Record{{"cell", at(cell.row, cell.column)}, {"second", at(row, column)}});
        return nullptr;
    }
    CoverSpawnList* list =
        CoverSpawnList::Create(nullptr,
                               CoverNestPiece::Make(field, &direction, CoverNestPiece::PIECE_SECOND,
                                                    nest.getBirdStatus(1)),
                               second);
    return CoverSpawnList::Create(
        list,
        CoverNestPiece::Make(field, &direction, CoverNestPiece::PIECE_FIRST, nest.getBirdStatus(0)),
        &cell);
}

}  // namespace

bool CollectorCovers::Import(Field& field, const CoverTemplate& cover, EngineCell& cell,
                             CoverSpawnList*& out) {
    const std::string& id = cover.type->id();
    if (id == CoverType::ID_NEST) {
        // The id comparison is all that backs this unchecked cast, so a type carrying ID_NEST has
        // to be a CoverTypeNest. The branch still ends in true when importNest returns null,
        // because the template was recognised.
        out = importNest(field, static_cast<const CoverTypeNest&>(*cover.type), cell);
    } else if (id == CoverType::ID_CHEST) {
        out = CoverSpawnList::Create(nullptr, CoverChest::Make(field), &cell);
    } else if (id == CoverType::ID_BANK) {
        // A template without data, or with data of another class, makes the cast null and gives a
        // bank at level 0.
        const auto* data = dynamic_cast<const CoverDataBank*>(cover.data);
        out = CoverSpawnList::Create(nullptr, CoverBank::Make(field, data ? data->level() : 0),
                                     &cell);
    } else if (id == CoverType::ID_RECIEVER_JAM) {
        out = CoverSpawnList::Create(nullptr, CoverReciever::Make(field, CoverReciever::TYPE_JAM),
                                     &cell);
    } else if (id == CoverType::ID_RECIEVER_ENERGYCUBE) {
        out = CoverSpawnList::Create(
            nullptr, CoverReciever::Make(field, CoverReciever::TYPE_ENERGYCUBE), &cell);
    } else {
        // Here out is left untouched, so a caller can rely on it only after a true result.
        return false;
    }
    return true;
}

void CollectorCovers::AddKinds(PieceFactoryTable<Cover>& kinds) {
    kinds.add(CoverNestPiece::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverNestPiece::Read(field, archive);
    });
    // A chest takes nothing from the archive: it is rebuilt exactly as a level import makes it.
    kinds.add(CoverChest::ID,
              [](Field& field, kestrel::IRead&) -> Cover* { return CoverChest::Make(field); });
    kinds.add(CoverBank::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverBank::Read(field, archive);
    });
    kinds.add(CoverReciever::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverReciever::Read(field, archive);
    });
    kinds.add(CoverPadlock::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverPadlock::Read(field, archive);
    });
}

}  // namespace match3
