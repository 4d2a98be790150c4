/*
 * Builds the placements of moving and firing covers from level templates, and registers their
 * snapshot readers. ImportMechanismCover tests the id first, then calls importOne, which makes a
 * single cover or hands a drill to importDrill for its two pieces. Nothing is placed here: the
 * covers go back in a list that names the cell of each.
 */
#include "match3/engine/field/cover/MechanismCovers.h"

#include <string>

#include "match3/engine/ColorSet.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/field/cover/CoverDrill.h"
#include "match3/engine/field/cover/CoverMagicBox.h"
#include "match3/engine/field/cover/CoverMagnet.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/level/Side.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverDataMagicBox.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeDrill.h"
#include "match3/level/cover/CoverTypeMagnet.h"
#include "match3/level/cover/CoverTypeSausage.h"
#include "match3/level/cover/CoverTypeTrack.h"

namespace match3 {

namespace {

// Row 4 and column 7 give "at row 4, column 7", which callers join to a message after a space.
std::string place(const EngineCell& cell) {
    return "at row " + std::to_string(cell.row) + ", column " + std::to_string(cell.column);
}

// Makes a drill as two covers, core and bit, that share one side. The core's priority is the
// template's times 100 plus the waves spawned so far, so 2 with 3 waves gives 203.
CoverSpawnList* importDrill(Field& field, const CoverTemplate& cover, EngineCell& cell) {
    const auto& type = static_cast<const CoverTypeDrill&>(*cover.type);
    const auto* data = dynamic_cast<const CoverDataDrill*>(cover.data);
    // The cast gives null for missing data and for data of another type, and neither leaves a
    // count to drill with.
    if (!data)
        throw EngineExternalError("missing_drill_data",
                                  "Drill " + place(cell) + " has no count and priority");
    const Side& side = type.side();
    // The priority orders the drills of one wave after those of the waves before.
    CoverDrillCore* core =
        CoverDrillCore::Make(field, field.engine().colors().translate(type.color()), &side,
                             data->count, data->priority * 100 + field.getWavesSpawnedCount());
    // The bit belongs one step from the core along the side: with offsets 0 and 1, a core in
    // column 4 has its bit in column 5. Without a cell there, the list holds the core alone.
    EngineCell* bitCell =
        field.getAnyCell(cell.row + side.offsetRow, cell.column + side.offsetColumn);
    // The bit goes into the list first, so the core (at the head) is placed first.
    CoverSpawnList* list =
        bitCell ? CoverSpawnList::Create(nullptr, CoverDrillBit::Make(field, &side), bitCell)
                : nullptr;
    return CoverSpawnList::Create(list, core, &cell);
}

// The casts rely on the id alone. ImportMechanismCover tests the same six ids before it calls
// this, so the final null is not reached from there; a new kind must be added in both places.
CoverSpawnList* importOne(Field& field, const CoverTemplate& cover, EngineCell& cell) {
    const std::string& id = cover.type->id();
    Cover* made = nullptr;
    if (id == CoverType::ID_SAUSAGE) {
        made = CoverSausage::Make(field, &static_cast<const CoverTypeSausage&>(*cover.type).side());
    } else if (id == CoverType::ID_DOG) {
        made = CoverDog::Make(field);
    } else if (id == CoverType::ID_MAGNET) {
        made = CoverMagnet::Make(field, &static_cast<const CoverTypeMagnet&>(*cover.type).side());
    } else if (id == CoverType::ID_TRACK) {
        const auto& track = static_cast<const CoverTypeTrack&>(*cover.type);
        made = CoverTrack::Make(field, &track.fromSide(), &track.toSide());
    } else if (id == CoverType::ID_MAGICBOX) {
        const auto* data = dynamic_cast<const CoverDataMagicBox*>(cover.data);
        // A box without its own record starts at level 0, where a drill in the same case is
        // refused.
        made = CoverMagicBox::Make(field, data ? data->level() : 0);
    } else if (id == CoverType::ID_DRILL) {
        return importDrill(field, cover, cell);
    } else {
        return nullptr;
    }
    return CoverSpawnList::Create(nullptr, made, &cell);
}

}  // namespace

bool ImportMechanismCover(Field& field, const CoverTemplate& cover, EngineCell& cell,
                          CoverSpawnList*& out) {
    const std::string& id = cover.type->id();
    if (id != CoverType::ID_SAUSAGE && id != CoverType::ID_DOG && id != CoverType::ID_MAGNET &&
        id != CoverType::ID_TRACK && id != CoverType::ID_MAGICBOX && id != CoverType::ID_DRILL)
        return false;
    try {
        out = importOne(field, cover, cell);
    } catch (const EngineExternalError& error) {
        // A missing-data error already names the place and passes unchanged; for other errors the
        // code is kept and the place is appended to the reason.
        if (error.code() == "missing_drill_data")
            throw;
        throw EngineExternalError(error.code(), error.why() + " " + place(cell));
    }
    return true;
}

void AddMechanismCoverKinds(PieceFactoryTable<Cover>& kinds) {
    kinds.add(CoverSausage::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverSausage::Read(field, archive);
    });
    kinds.add(CoverDog::ID,
              [](Field& field, kestrel::IRead&) -> Cover* { return CoverDog::Make(field); });
    kinds.add(CoverMagnet::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverMagnet::Read(field, archive);
    });
    kinds.add(CoverTrack::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverTrack::Read(field, archive);
    });
    // Core and bit are saved under separate ids, so each has its own reader although one level
    // template makes both.
    kinds.add(CoverDrillCore::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverDrillCore::Read(field, archive);
    });
    kinds.add(CoverDrillBit::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverDrillBit::Read(field, archive);
    });
    kinds.add(CoverMagicBox::ID, [](Field& field, kestrel::IRead& archive) -> Cover* {
        return CoverMagicBox::Read(field, archive);
    });
}

}  // namespace match3
