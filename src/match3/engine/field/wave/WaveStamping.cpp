// Stamping a level wave: one batch inside the listener's wave bracket, after the wave passed
// its check.

#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/engine/field/fossils/EngineFossilSet.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/wave/WaveCheck.h"
#include "match3/engine/field/wave/WaveGenerator.h"
#include "match3/engine/field/wave/WaveReplace.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/Direction.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeDrill.h"
#include "match3/level/cover/CoverTypeNest.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/plate/PlateID.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/plate/PlateType.h"
#include "match3/level/subchip/SubchipID.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/subchip/SubchipType.h"
#include "match3/level/tile/TileTemplate.h"
#include "match3/level/tile/TileType.h"

namespace match3 {

bool WaveGenerator::spawnWaveByName(std::string_view name) {
    const Level* level = field_.engine().level();
    if (!level)
        return false;
    for (Wave* wave : level->getWaves()) {
        if (wave->name == name)
            return spawnWave(wave);
    }
    return false;
}

bool WaveGenerator::spawnWave(Wave* wave) {
    if (!wave)
        return false;
    Match3Engine::Assert(!open_, "a wave stamped inside a wave batch");
    // Runs outside the try block, so an error of the check leaves without any listener call. It
    // also fills padlocks_, which is why the batch must be known to be closed first.
    WaveCheck::Run(field_, *wave, padlocks_);
    IMatch3EngineListener& listener = field_.listener();
    // Turns true only once the begin call has returned; a listener that throws from it gets no
    // matching end call.
    bool bracketOpen = false;
    try {
        listener.onWaveGenerationBegin(wave);
        bracketOpen = true;
        field_.countWaveSpawned();
        begin();
        wave->cells.iterate(*this);
        wave->borders.iterate(*this);
        for (const FossilTemplate* fossil : wave->fossils.list)
            generateFossil(*fossil);
        // Taken by reference so that the slot can be emptied once its padlock is with the manager.
        // With three padlocks and an error after the first is done, the catch block finds one null
        // slot, where delete does nothing, and two padlocks to free.
        for (EnginePadlock*& padlock : padlocks_) {
            generatePadlock(padlock);
            padlock = nullptr;
        }
        padlocks_.clear();
        commit();
    } catch (...) {
        // Past the check only a broken invariant or a failing listener gets here: the batch
        // and the padlocks not yet placed are dropped, and an open bracket is closed, before
        // the error goes on.
        if (open_)
            abandon();
        for (EnginePadlock* padlock : padlocks_)
            delete padlock;
        padlocks_.clear();
        if (bracketOpen)
            listener.onWaveGenerationEnd();
        throw;
    }
    // Stands after the try block, so an error thrown by this call does not lead to a second end
    // call.
    listener.onWaveGenerationEnd();
    return true;
}

// What the template leaves out stays on the board: a template cell without a chip does not touch
// the current chip. The chip goes before the covers because placing a frozen cover depends on the
// cell's current chip.
void WaveGenerator::visitCell(int32_t row, int32_t column, Cell& cell) {
    EngineCell* board = field_.getAnyCell(row, column);
    if (!board)
        return;
    if (cell.chip())
        replaceChipFromTemplate(*board, cell.chip());
    if (const SubchipTemplate* subchip = cell.subchip(); subchip && subchip->type()) {
        if (subchip->type()->id() == SubchipID::ID_ENERGYCUBE) {
            clearExtraEnergycube_ = true;
            keepEnergycube_.push_back(board);
        }
        replaceSubchipFromTemplate(*board, subchip);
    }
    // Goes from the top tile down. A cell with two jam tiles enters keepJam_ twice, so that list
    // may hold duplicates.
    for (const TileTemplate* tile = cell.tiles.top; tile; tile = tile->next) {
        if (tile->type && tile->type->id() == TileType::ID_JAM) {
            clearExtraJam_ = true;
            keepJam_.push_back(board);
        }
        replaceTileFromTileType(*board, tile->type);
    }
    for (const CoverTemplate* cover = cell.covers.top; cover; cover = cover->next)
        visitCover(*board, *cover);
    if (cell.mutator)
        applyMutator(*board, *cell.mutator);
}

// The order of the tests matters: both helpers dereference the cover's type, so the null test
// comes first. A cover that already matches is left in place and gets no record.
void WaveGenerator::visitCover(EngineCell& cell, const CoverTemplate& cover) {
    if (!cover.type || isCoverMatch(cell, cover) || !canPlaceCover(cell, cover))
        return;
    if (cover.type->id() == CoverType::ID_JEWEL) {
        // Clears the 3x3 block around the centre before the import; for a centre at row 4, column
        // 4 that is rows 3 to 5 and columns 3 to 5. The lookups are dereferenced without a test
        // because canPlaceCover has already found all nine cells.
        for (int32_t r = -1; r <= 1; ++r) {
            for (int32_t c = -1; c <= 1; ++c) {
                EngineCell& around = *field_.getAnyCell(cell.row + r, cell.column + c);
                killChip(around);
                killCovers(around, false);
            }
        }
    }
    CoverSpawnList* list = importer_->importCover(cover, cell);
    if (!list)
        return;
    // Disposes the list on every way out, including an error thrown while a piece is being placed.
    struct Release {
        CoverSpawnList* list;
        ~Release() { list->dispose(); }
    } release{list};
    // One template can yield several pieces, each with its own cell, so the node's cell is used
    // here and not the visited one. A piece queues its removals only after it has been placed.
    for (CoverSpawnList* node = list; node; node = node->next) {
        replaceCoverFromCover(*node->cell, node->cover);
        node->cover->queueEraseOnSpawn(*this);
    }
}

// Looks only at the layer the template would occupy. An empty layer or a cover of another class
// fails the cast and counts as no match, as does every cover type not listed below.
bool WaveGenerator::isCoverMatch(const EngineCell& cell, const CoverTemplate& cover) const {
    const auto* bound = dynamic_cast<const CoverBound*>(cell.covers.find(cover.type->getLayer()));
    if (!bound)
        return false;
    const std::string& id = cover.type->id();
    if (id == CoverType::ID_CHOCOLATE)
        return bound->type == CoverBound::TYPE_CHOCOLATE;
    if (id == CoverType::ID_HOTLAVA)
        return bound->type == CoverBound::TYPE_HOTLAVA;
    if (id == CoverType::ID_BOUNDS)
        return bound->type == CoverBound::TYPE_BOUND;
    // Frozen covers must also agree in level: a level 2 template over a level 1 cover is no match
    // and goes on to be placed, while equal levels leave the old cover alone.
    if (id == CoverType::ID_FROZEN)
        return bound->type == CoverBound::TYPE_FROZEN &&
               bound->level == static_cast<const CoverTypeBlocker&>(*cover.type).level();
    return false;
}

// Tests the neighbours a cover needs, as offsets from its own cell, which the caller has already
// found. Types without a rule here need no other cell.
bool WaveGenerator::canPlaceCover(const EngineCell& cell, const CoverTemplate& cover) const {
    const std::string& id = cover.type->id();
    const auto exists = [&](int32_t rowOffset, int32_t columnOffset) {
        return field_.getAnyCell(cell.row + rowOffset, cell.column + columnOffset) != nullptr;
    };
    // A frozen cover needs a chip beneath it, and a character chip does not qualify.
    if (id == CoverType::ID_FROZEN)
        return cell.currentChip && !dynamic_cast<const CharacterChip*>(cell.currentChip);
    // The cell is the top left of a 2x2 block: at row 2, column 3 the cells (3,3), (2,4) and (3,4)
    // must exist too.
    if (id == CoverType::ID_DUCKS || id == CoverType::ID_BOOMBERRY ||
        id == CoverType::ID_BLOOPLET || id == CoverType::ID_BOOKSHELF || id == CoverType::ID_CAGE)
        return exists(1, 0) && exists(0, 1) && exists(1, 1);
    if (id == CoverType::ID_NEST) {
        const Direction& direction = static_cast<const CoverTypeNest&>(*cover.type).direction();
        return exists(direction.offsetRow, direction.offsetColumn);
    }
    if (id == CoverType::ID_DRILL) {
        const Side& side = static_cast<const CoverTypeDrill&>(*cover.type).side();
        return exists(side.offsetRow, side.offsetColumn);
    }
    // Here the cell is the centre of the block, so one missing neighbour on any side, as at the
    // edge of the board, rules the cover out.
    if (id == CoverType::ID_JEWEL) {
        for (int32_t r = -1; r <= 1; ++r) {
            for (int32_t c = -1; c <= 1; ++c) {
                if (!exists(r, c))
                    return false;
            }
        }
        return true;
    }
    if (id == CoverType::ID_JEWELSMALL)
        return exists(0, 1) && exists(1, 0) && exists(1, 1);
    return true;
}

void WaveGenerator::visitBorder(int32_t row, int32_t column, const Side& side, CellBorder& border) {
    EngineBorder* board = field_.getAnyBorder(row, column, side);
    if (!board || !border.plate())
        return;
    Plate* plate = importer_->importPlate(border.plate());
    if (!plate)
        return;
    Plate* old = board->plate();
    // A blocker already on the border is kept and the freshly imported plate is disposed, so
    // nothing is recorded. An empty border fails the cast and receives the new plate.
    if (border.plate()->type->id() == PlateID::Blocker && dynamic_cast<PlateBlocker*>(old)) {
        plate->dispose();
        return;
    }
    // The old plate leaves the border before the new one is put on. It is not disposed here, since
    // the record still needs it and disposes it on release.
    if (old)
        old->extractFromBorder(field_);
    board->putPlate(field_, plate);
    record(WaveReplace::Make(board, old, plate, false));
}

void WaveGenerator::generateFossil(const FossilTemplate& fossil) {
    // The bounds are inclusive: rows 2 to 3 and columns 1 to 2 make four cells. An old fossil is
    // removed whole even if only one of its cells lies inside. This relies on the removal clearing
    // the fossil's links; otherwise a later cell would remove and record the same fossil again.
    for (int32_t r = fossil.minRow(); r <= fossil.maxRow(); ++r) {
        for (int32_t c = fossil.minColumn(); c <= fossil.maxColumn(); ++c) {
            EngineCell* cell = field_.getAnyCell(r, c);
            if (!cell || !cell->fossilLink)
                continue;
            Fossil* old = cell->fossilLink;
            field_.fossils().remove(field_, old);
            record(WaveReplace::Make(cell, old, nullptr, WaveReplace::TypeFossil, false));
        }
    }
    Fossil* made = Fossil::Make(*fossil.type, fossil.cellRow, fossil.cellColumn, *fossil.rotation);
    field_.fossils().add(field_, made);
    // The new fossil is recorded at the cell of its highest row and column, not at the cell it was
    // made from.
    record(WaveReplace::Make(field_.getAnyCell(fossil.maxRow(), fossil.maxColumn()), nullptr, made,
                             WaveReplace::TypeFossil, false));
}

// A padlock with the same guid is replaced: the old one leaves the manager before the new one
// enters, so the two are never registered together. With no such padlock the record has a null old
// piece and stands for an addition.
void WaveGenerator::generatePadlock(EnginePadlock* padlock) {
    PadlockManager& manager = field_.padlockManager();
    EnginePadlock* old = manager.findByGuid(padlock->guid);
    if (old)
        manager.remove(old);
    manager.add(padlock);
    record(WaveReplace::Make(&manager, old, padlock));
    hasPadlocks_ = true;
}

}  // namespace match3
