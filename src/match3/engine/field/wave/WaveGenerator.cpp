/*
 * Changes the board in a batch between begin and commit. Inside it, replacements act on the cell
 * at once and add a WaveReplace record, while removals asked for by placed covers wait in lists.
 * commit works through those lists, clears surplus jam and energy cubes and the leftover pieces of
 * multi-piece covers, ends the import, then reports the records in order and invalidates what they
 * touched. The keep lists name chips and covers the batch placed and cells whose jam or cube must
 * stay, so that the clearing spares them. abandon closes a batch without reports.
 */
#include "match3/engine/field/wave/WaveGenerator.h"

#include <algorithm>
#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/ColorChip.h"
#include "match3/engine/field/chip/MundaneChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverReciever.h"
#include "match3/engine/field/cover/CoverSpawnList.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/field/growth/Growables.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/plate/PlateBlocker.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/wave/WaveReplace.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellMutator.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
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
#include "match3/level/subchip/SubchipRegistry.h"
#include "match3/level/tile/TileRegistry.h"
#include "match3/level/tile/TileTemplate.h"
#include "match3/level/tile/TileType.h"

namespace match3 {

namespace {

// Replacements and removal requests act on the board only inside a batch, whose commit
// reports and revalidates what they changed.
void requireBatch(bool open) {
    // begin also sets importer_, so this guards the calls made through that pointer.
    Match3Engine::Assert(open, "wave replacement outside a wave batch");
}

bool hasBoundOfType(const EngineCell& cell, int32_t type) {
    for (const Cover* cover = cell.covers.top; cover; cover = cover->next) {
        if (const auto* bound = dynamic_cast<const CoverBound*>(cover);
            bound && bound->type == type)
            return true;
    }
    return false;
}

bool hasReciever(const EngineCell& cell) {
    for (const Cover* cover = cell.covers.top; cover; cover = cover->next) {
        if (dynamic_cast<const CoverReciever*>(cover))
            return true;
    }
    return false;
}

}  // namespace

WaveGenerator::WaveGenerator(Field& field) : field_(field) {}

WaveGenerator::~WaveGenerator() {
    for (EnginePadlock* padlock : padlocks_)
        delete padlock;
}

void WaveGenerator::reset() {
    // An open batch has to be closed first, or the next begin would fail its assertion.
    if (open_)
        abandon();
    nextWaveIndex_ = 0;
    repeat_ = false;
}

// Batch.

void WaveGenerator::begin() {
    Match3Engine::Assert(!open_, "wave batch already open");
    importer_ = &LevelImporter::Instance();
    importer_->beginImport(field_);
    open_ = true;
    // The lists of waiting removals are not cleared here: commit and abandon both leave them
    // empty.
    records_.clear();
    keepJam_.clear();
    keepChips_.clear();
    keepCovers_.clear();
    keepEnergycube_.clear();
    clearExtraJam_ = false;
    clearExtraEnergycube_ = false;
    hasPadlocks_ = false;
}

void WaveGenerator::commit() {
    Match3Engine::Assert(open_, "wave batch not open");
    // Requests name cells, and the piece is looked up only now. A repeated forced request is
    // harmless, since the first one leaves no chip to find.
    for (const ChipRequest& request : removeChips_) {
        if (keepsChip(request.cell))
            continue;
        if (request.forced)
            killChip(*request.cell);
        else
            killChipIfUncoverable(*request.cell);
    }
    removeChips_.clear();
    for (const LayerRequest& request : removeCovers_) {
        if (request.layer == CoverLayer::MetaAll)
            killCovers(*request.cell, false);
        else
            killCoverOnLayer(*request.cell, request.layer, false);
    }
    removeCovers_.clear();
    for (const LayerRequest& request : removeTiles_)
        killTileOnLayer(*request.cell, request.layer, false);
    removeTiles_.clear();
    for (EngineCell* cell : removeSubchips_)
        killSubchip(*cell);
    removeSubchips_.clear();
    // One jam mutator is enough to make the wave's marks the full list of jam cells. With jam on
    // cells 1 and 2 and marks on 2 and 3, cell 3 has gained jam already, 2 is kept and 1 loses it
    // here. Only active cells are cleared.
    if (clearExtraJam_) {
        for (EngineCell* cell : field_.activeCells) {
            if (std::find(keepJam_.begin(), keepJam_.end(), cell) == keepJam_.end())
                killTileOnLayer(*cell, Tile::LayerJam, false);
        }
        keepJam_.clear();
    }
    if (clearExtraEnergycube_) {
        for (EngineCell* cell : field_.activeCells) {
            if (cell->subchip && cell->subchip->isEnergycube() &&
                std::find(keepEnergycube_.begin(), keepEnergycube_.end(), cell) ==
                    keepEnergycube_.end())
                killSubchip(*cell);
        }
        keepEnergycube_.clear();
    }
    // These are pieces of covers whose other parts were taken off. They wait until now so that a
    // piece the batch removed by itself has left the list; one that has no cell any more is
    // skipped.
    for (Cover* piece : piecesToRemove_) {
        if (EngineCell* cell = piece->cell) {
            piece->extractFromCell(field_);
            record(WaveReplace::Make(cell, piece, nullptr, WaveReplace::TypeCover, false));
        }
    }
    piecesToRemove_.clear();
    // Follows the last removal and precedes the first report, so the listener is told only after
    // the import has finished.
    importer_->endImport();

    IMatch3EngineListener& listener = field_.listener();
    for (WaveReplace* replace : records_) {
        // The tag alone tells what old and replacer point to, so the casts rely on each record
        // being made with the tag that fits its pieces.
        switch (replace->type) {
            case WaveReplace::TypeChip:
                listener.onWaveReplacedChip(replace->cell, static_cast<Chip*>(replace->old),
                                            static_cast<Chip*>(replace->replacer),
                                            replace->withEffect);
                break;
            case WaveReplace::TypeSubchip:
                listener.onWaveReplacedSubchip(replace->cell, static_cast<Subchip*>(replace->old),
                                               static_cast<Subchip*>(replace->replacer),
                                               replace->withEffect);
                break;
            case WaveReplace::TypeCover:
                listener.onWaveReplacedCover(replace->cell, static_cast<Cover*>(replace->old),
                                             static_cast<Cover*>(replace->replacer),
                                             replace->withEffect);
                break;
            case WaveReplace::TypeTile:
                listener.onWaveReplacedTile(replace->cell, static_cast<Tile*>(replace->old),
                                            static_cast<Tile*>(replace->replacer),
                                            replace->withEffect);
                break;
            case WaveReplace::TypeFossil:
                listener.onWaveReplacedFossil(static_cast<Fossil*>(replace->old),
                                              static_cast<Fossil*>(replace->replacer),
                                              replace->withEffect);
                break;
            case WaveReplace::TypePlate:
                listener.onWaveReplacedPlate(replace->border, static_cast<Plate*>(replace->old),
                                             static_cast<Plate*>(replace->replacer),
                                             replace->withEffect);
                break;
            case WaveReplace::TypePadlock:
                listener.onWaveReplacedPadlock(static_cast<EnginePadlock*>(replace->old),
                                               static_cast<EnginePadlock*>(replace->replacer));
                break;
        }
        if (replace->cell)
            field_.invalidateCell(*replace->cell);
        else if (replace->border)
            field_.invalidateBorder(*replace->border);
    }
    if (hasPadlocks_) {
        field_.engine().queueRescan();
        field_.padlockManager().updateActives();
    }
    while (!records_.empty()) {
        records_.back()->dispose();
        records_.pop_back();
    }
    // Stays true through the reports, so a begin called from a listener fails its assertion.
    open_ = false;
}

void WaveGenerator::abandon() {
    // The import may have ended already, when an error in the reports cut commit short, and then
    // there is nothing to abort.
    if (importer_ && importer_->isImporting())
        importer_->abortImport(field_);
    // begin relies on these lists being empty: a request left here would be carried out by the
    // next batch's commit.
    removeChips_.clear();
    removeCovers_.clear();
    removeTiles_.clear();
    removeSubchips_.clear();
    piecesToRemove_.clear();
    keepJam_.clear();
    keepEnergycube_.clear();
    keepChips_.clear();
    keepCovers_.clear();
    while (!records_.empty()) {
        records_.back()->dispose();
        records_.pop_back();
    }
    open_ = false;
}

void WaveGenerator::record(WaveReplace* replace) {
    records_.push_back(replace);
}

bool WaveGenerator::keepsChip(const EngineCell* cell) const {
    // Chips are remembered by cell, as a cell has one current chip; covers are remembered by
    // pointer, since a cell can hold one on each layer.
    return std::find(keepChips_.begin(), keepChips_.end(), cell) != keepChips_.end();
}

bool WaveGenerator::keepsCover(const Cover* cover) const {
    return std::find(keepCovers_.begin(), keepCovers_.end(), cover) != keepCovers_.end();
}

bool WaveGenerator::hasCell(const EngineCell& cell) const {
    // Tells whether the open batch has recorded a change in this cell; outside a batch the list is
    // empty and the answer is false.
    return std::any_of(records_.begin(), records_.end(),
                       [&](const WaveReplace* replace) { return replace->cell == &cell; });
}

bool WaveGenerator::canHaveAttachedTrophy(const Chip* chip) {
    return dynamic_cast<const ColorChip*>(chip) || dynamic_cast<const OmniChip*>(chip);
}

// Replacements.

void WaveGenerator::replaceChipFromTemplate(EngineCell& cell, const ChipTemplate* chip) {
    requireBatch(open_);
    // A chip that refuses is left in place before the template is imported, so no chip is made in
    // vain.
    if (cell.currentChip && !cell.currentChip->canBeReplacedByWave())
        return;
    replaceChipFromChip(cell, importer_->importChip(chip, cell));
}

void WaveGenerator::replaceChipFromChip(EngineCell& cell, Chip* chip) {
    requireBatch(open_);
    if (!chip)
        return;
    Chip* old = cell.currentChip;
    const EngineColor* noted = old ? old->getColor() : nullptr;
    // The new chip takes over the old one's colour if it still needs one and accepts it: a red
    // chip replaced by a colourless one that takes red gives a red chip. getColor may give null,
    // and then nothing is passed on.
    if (noted && chip->needsColor() && chip->willAcceptColor(noted))
        chip->colorize(noted);
    if (old) {
        // The old chip has to leave before putChip, and swapCovers runs in between, when the old
        // chip is out of the cell and the new one not yet in.
        old->extractFromCell(field_);
        chip->swapCovers(*old);
    }
    cell.putChip(field_, chip);
    // From here on, a removal request for this cell's chip has no effect in this batch.
    keepChips_.push_back(&cell);
    record(WaveReplace::Make(&cell, old, chip, WaveReplace::TypeChip, false));
}

void WaveGenerator::replaceCoverFromCover(EngineCell& cell, Cover* cover) {
    requireBatch(open_);
    if (!cover)
        return;
    Cover* old = cell.covers.find(cover->getLayer());
    if (old) {
        // Collects the sibling pieces while this one is still in its cell.
        extractCover(*old);
        old->extractFromCell(field_);
    }
    keepCovers_.push_back(cover);
    cell.putCover(field_, cover);
    record(WaveReplace::Make(&cell, old, cover, WaveReplace::TypeCover, false));
}

void WaveGenerator::replaceSubchipFromTemplate(EngineCell& cell, const SubchipTemplate* subchip) {
    requireBatch(open_);
    Subchip* made = importer_->importSubchip(subchip, &cell);
    // The import comes before the cell is touched, so a template that gives nothing leaves the
    // present subchip in place.
    if (!made)
        return;
    Subchip* old = cell.subchip;
    cell.putSubchip(made);
    record(WaveReplace::Make(&cell, old, made, WaveReplace::TypeSubchip, false));
}

void WaveGenerator::replaceTileFromTileType(EngineCell& cell, const TileType* tile) {
    requireBatch(open_);
    replaceTileFromTile(cell, importer_->importTile(tile, &cell));
}

void WaveGenerator::replaceTileFromTile(EngineCell& cell, Tile* tile) {
    requireBatch(open_);
    if (!tile)
        return;
    Tile* old = cell.tiles.find(tile->getLayer());
    // TileSet::put raises duplicate_tile for a taken layer, so the old tile has to go first.
    if (old)
        old->extractFromCell();
    cell.putTile(tile);
    record(WaveReplace::Make(&cell, old, tile, WaveReplace::TypeTile, false));
}

void WaveGenerator::requestColor(Chip& chip) {
    requireBatch(open_);
    importer_->requestColor(chip);
}

// Removals.

void WaveGenerator::killChip(EngineCell& cell) {
    if (keepsChip(&cell))
        return;
    // Taken off first, while its chip is still there; a frozen cover that this batch placed stays.
    killCoverOnLayer(cell, CoverLayer::Frozen, false);
    if (Chip* chip = cell.currentChip) {
        chip->extractFromCell(field_);
        record(WaveReplace::Make(&cell, chip, nullptr, WaveReplace::TypeChip, false));
    }
}

void WaveGenerator::killChipIfUncoverable(EngineCell& cell) {
    if (Growables::IsDestroyedByChocolate(cell.currentChip))
        killChip(cell);
}

void WaveGenerator::killCoverOnLayer(EngineCell& cell, int32_t layer, bool withEffect) {
    Cover* cover = cell.covers.find(layer);
    if (cover && !keepsCover(cover))
        removeCover(cell, *cover, withEffect);
}

void WaveGenerator::killCovers(EngineCell& cell, bool withEffect) {
    Cover* cover = cell.covers.top;
    while (cover) {
        // Removal unlinks the cover, so its successor is read beforehand.
        Cover* next = cover->next;
        // Padlock covers are spared here, yet killCoverOnLayer would remove one if that layer were
        // named.
        if (cover->getLayer() != CoverLayer::Padlock && !keepsCover(cover))
            removeCover(cell, *cover, withEffect);
        cover = next;
    }
}

void WaveGenerator::removeCover(EngineCell& cell, Cover& cover, bool withEffect) {
    extractCover(cover);
    cover.extractFromCell(field_);
    record(WaveReplace::Make(&cell, &cover, nullptr, WaveReplace::TypeCover, withEffect));
}

void WaveGenerator::killTileOnLayer(EngineCell& cell, int32_t layer, bool withEffect) {
    // No keep list is asked at this level: a request also takes a tile placed by the same batch,
    // and the jam marks are tested by commit, not here.
    if (Tile* tile = cell.tiles.find(layer)) {
        tile->extractFromCell();
        record(WaveReplace::Make(&cell, tile, nullptr, WaveReplace::TypeTile, withEffect));
    }
}

void WaveGenerator::killSubchip(EngineCell& cell) {
    if (Subchip* subchip = cell.subchip) {
        cell.putSubchip(nullptr);
        record(WaveReplace::Make(&cell, subchip, nullptr, WaveReplace::TypeSubchip, false));
    }
}

void WaveGenerator::extractCover(Cover& cover) {
    if (!cover.isSolidMultipiece())
        return;
    // For a cover of four pieces, removing the first puts the other three on the list. Removing
    // the second then takes it off, as the caller extracts and records it itself, and commit
    // clears the last two.
    if (auto it = std::find(piecesToRemove_.begin(), piecesToRemove_.end(), &cover);
        it != piecesToRemove_.end()) {
        piecesToRemove_.erase(it);
        return;
    }
    // pieces_ is a shared scratch list, emptied before and after use, so it holds no pointers
    // between calls.
    pieces_.clear();
    cover.enumerate_pieces(field_, pieces_);
    for (Cover* piece : pieces_) {
        if (piece != &cover && piece->cell)
            piecesToRemove_.push_back(piece);
    }
    pieces_.clear();
}

// Mutators.

void WaveGenerator::applyMutator(EngineCell& cell, const CellMutator& mutator) {
    requireBatch(open_);
    // Mutators are told apart by address; one that matches none of these changes nothing.
    if (&mutator == &CellMutator::XJam) {
        applyJamMutator(cell);
    } else if (&mutator == &CellMutator::EraserHoney) {
        // The layer alone does not tell the type of its cover, so the type is checked before the
        // layer is cleared.
        if (hasBoundOfType(cell, CoverBound::TYPE_HONEY))
            killCoverOnLayer(cell, CoverLayer::Honey, true);
    } else if (&mutator == &CellMutator::EraserVolcano) {
        if (hasBoundOfType(cell, CoverBound::TYPE_VOLCANO) ||
            hasBoundOfType(cell, CoverBound::TYPE_HOTVOLCANO))
            killCoverOnLayer(cell, CoverLayer::Chocolate, true);
    } else if (&mutator == &CellMutator::EraserReciever) {
        if (hasReciever(cell))
            killCoverOnLayer(cell, CoverLayer::Reciever, true);
    } else if (&mutator == &CellMutator::MakeFishy) {
        makeFishy(cell);
    } else if (&mutator == &CellMutator::XEnergycube) {
        applyEnergycubeMutator(cell);
    }
}

void WaveGenerator::applyEnergycubeMutator(EngineCell& cell) {
    // A cube already present is kept as it is, with no record; the cell is marked either way, or
    // commit would remove its cube.
    if (!cell.subchip || !cell.subchip->isEnergycube())
        replaceSubchipFromTemplate(cell, &SubchipRegistry::EnergycubeTemplate());
    keepEnergycube_.push_back(&cell);
    clearExtraEnergycube_ = true;
}

void WaveGenerator::applyJamMutator(EngineCell& cell) {
    bool hasJam = false;
    for (const Tile* tile = cell.tiles.top; tile; tile = tile->next)
        hasJam = hasJam || tile->isJamTile();
    if (!hasJam)
        replaceTileFromTileType(cell, &TileRegistry::Jam());
    // Marked even when the jam was there before, otherwise commit would take it off as surplus.
    keepJam_.push_back(&cell);
    clearExtraJam_ = true;
}

void WaveGenerator::makeFishy(EngineCell& cell) {
    if (auto* mundane = dynamic_cast<MundaneChip*>(cell.currentChip)) {
        // Changed in place, so the record names the same chip as old and new; a chip that is fishy
        // already gives no record.
        if (!mundane->fishy) {
            mundane->makeFishy();
            record(WaveReplace::Make(&cell, mundane, mundane, WaveReplace::TypeChip, false));
        }
        return;
    }
    // A chip of another class, or an empty cell, gets a new colourless fishy chip, which takes the
    // old chip's colour if it needs and accepts one. A chip that may not be replaced by a wave
    // stays.
    ChipTemplate* fishy =
        ChipTemplate::Make(ChipRegistry::Fishy().Normal(Color::Colorless), nullptr);
    struct Release {
        ChipTemplate* chip;
        // Runs on leaving the scope, so the template is disposed even when the replacement throws.
        ~Release() { chip->dispose(); }
    } release{fishy};
    replaceChipFromTemplate(cell, fishy);
}

// Removal requests.

EngineCell* WaveGenerator::target(const EngineCell* cell, int32_t rowOffset,
                                  int32_t columnOffset) const {
    requireBatch(open_);
    if (!cell)
        return nullptr;
    // With a cell at row 4, column 2 and offsets -1 and 1, the target is row 3, column 3. The
    // result may be null, and the callers then queue nothing.
    return field_.getAnyCell(cell->row + rowOffset, cell->column + columnOffset);
}

void WaveGenerator::queueRemoveChip(const EngineCell* cell, bool forced, int32_t rowOffset,
                                    int32_t columnOffset) {
    // The forced flag is kept with the cell, as the choice between the two ways of removal is made
    // in commit.
    if (EngineCell* at = target(cell, rowOffset, columnOffset))
        removeChips_.push_back({at, forced});
}

void WaveGenerator::queueRemoveCover(const EngineCell* cell, int32_t layer, int32_t rowOffset,
                                     int32_t columnOffset) {
    if (EngineCell* at = target(cell, rowOffset, columnOffset))
        removeCovers_.push_back({at, layer});
}

void WaveGenerator::queueRemoveTile(const EngineCell* cell, int32_t tileLayer, int32_t rowOffset,
                                    int32_t columnOffset) {
    if (EngineCell* at = target(cell, rowOffset, columnOffset))
        removeTiles_.push_back({at, tileLayer});
}

void WaveGenerator::queueRemoveSubchip(const EngineCell* cell, int32_t rowOffset,
                                       int32_t columnOffset) {
    if (EngineCell* at = target(cell, rowOffset, columnOffset))
        removeSubchips_.push_back(at);
}

}  // namespace match3
