/*
 * Edits the contents of one cell at a time and reports what became of it. The methods look the
 * cell up through editableCell, change it, and pass the position to reportCell, which looks it up
 * again. Cover changes also go through queueCell into a queue shared by all callers. When the
 * outermost transaction closes, applyQueue walks that queue and verify removes covers whose chain
 * is broken, which can queue more cells.
 */
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"

#include <algorithm>

#include "error/Error.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/ICanvasFieldReports.h"
#include "match3/editor/canvas/primitives/CanvasEditRange.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Level.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipData.h"
#include "match3/level/chip/ChipDataContainer.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverData.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTemplateSet.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/cover/CoverTypeSausage.h"
#include "match3/level/cover/CoverTypeSnake.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/tile/TileTemplate.h"
#include "match3/level/tile/TileTemplateSet.h"
#include "match3/level/tile/TileType.h"

namespace match3 {

namespace {

void DisposeData(ChipData* data) {
    if (data)
        data->dispose();
}

void DisposeData(CoverData* data) {
    if (data)
        data->dispose();
}

}  // namespace

CanvasCellPrimitives::CanvasCellPrimitives(CanvasField& field, ICanvasFieldReports& reports,
                                           CanvasStructurePrimitives& structure)
    : field_(field), reports_(reports), structure_(structure) {}

// create matters only while a wave is selected. In the level a missing cell gives null either way,
// so the callers setting a chip, cover or tile there change nothing. Callers that clear pass
// false, so clearing does not make a wave cell.
Cell* CanvasCellPrimitives::editableCell(int32_t row, int32_t column, bool create) const {
    if (!field_.level || !CanvasEditRange::Contains(row, column))
        return nullptr;
    if (Wave* wave = field_.currentWave)
        return create ? &wave->cells.getCell(row, column) : wave->cells.findCell(row, column);
    return field_.level->field.cells.findCell(row, column);
}

void CanvasCellPrimitives::reportCell(int32_t row, int32_t column) {
    reports_.onCellModified(row, column, editableCell(row, column, false), field_.currentWave);
}

// Works on the level's cells only. The contents are changed through the other primitives, which
// send their own reports, and the field cell report comes last, once, and only if the cell, its
// type or its direction changed.
void CanvasCellPrimitives::modifyCellType(int32_t row, int32_t column, const CellType* type,
                                          const Side* direction) {
    if (!field_.level || field_.currentWave || !CanvasEditRange::Contains(row, column))
        return;
    CellSet& cells = field_.level->field.cells;
    bool changed = false;
    if (!type) {
        if (!cells.findCell(row, column))
            return;
        cells.removeCell(row, column);
        structure_.removeGeneratorsAt(row, column);
        changed = true;
    } else {
        Cell* cell = cells.findCell(row, column);
        if (!cell) {
            // A new cell counts as a change even if its type and direction already match the ones
            // asked for.
            cell = &cells.getCell(row, column);
            changed = true;
        }
        if (cell->type != type) {
            cell->type = type;
            changed = true;
            if (type == &CellType::Normal || type == &CellType::FallAway) {
                resetChip(row, column);
            } else {
                // Cells of the remaining types hold nothing. Clearing goes through the primitives
                // rather than the cell so that each change is reported, and so that clearing the
                // covers also checks the snakes and sausages next to it.
                modifyChipType(row, column, nullptr);
                modifyCover(row, column, nullptr);
                modifyTile(row, column, nullptr);
                modifySubchipType(row, column, nullptr);
                modifyChipMutator(row, column, nullptr);
                structure_.removeGeneratorsAt(row, column);
            }
        }
        // The field's cells are never pruned, so the cell outlives the reports above.
        if (cell->direction != direction) {
            cell->direction = direction;
            changed = true;
        }
    }
    if (changed)
        reports_.onFieldCellModified(row, column, cells.findCell(row, column));
}

// Four cases: clear, make, update in place, or leave as is. Data equal by value counts as
// unchanged, so setting the same chip again sends no report. The returned chip is the cell's own,
// not a copy.
ChipTemplate* CanvasCellPrimitives::modifyChipType(int32_t row, int32_t column,
                                                   const ChipType* chip, ChipData* data) {
    Cell* cell = editableCell(row, column, chip != nullptr);
    if (!cell) {
        DisposeData(data);
        return nullptr;
    }
    ChipTemplate* present = cell->chip();
    if (!chip) {
        DisposeData(data);
        if (!present)
            return nullptr;
        cell->setChip(nullptr);
    } else if (!present) {
        cell->setChip(ChipTemplate::Make(*chip, data));
    } else if (present->type() != chip ||
               (present->data() != data && !ChipData::IsSame(present->data(), data))) {
        present->update(*chip, data);
    } else {
        // The same pointer means the chip already holds this data, so disposing it would take it
        // from under the chip. Only a separate, equal object is dropped.
        if (present->data() != data)
            DisposeData(data);
        return present;
    }
    // Taken before the report, after which the cell pointer may no longer hold.
    ChipTemplate* result = cell->chip();
    reportCell(row, column);
    return result;
}

void CanvasCellPrimitives::modifySubchipType(int32_t row, int32_t column,
                                             const SubchipType* subchip) {
    Cell* cell = editableCell(row, column, subchip != nullptr);
    if (!cell)
        return;
    SubchipTemplate* present = cell->subchip();
    if (!subchip) {
        if (!present)
            return;
        cell->setSubchip(nullptr);
    } else if (!present) {
        cell->setSubchip(SubchipTemplate::Make(*subchip));
    } else if (present->type() != subchip) {
        present->setType(*subchip);
    } else {
        return;
    }
    reportCell(row, column);
}

void CanvasCellPrimitives::modifyChipMutator(int32_t row, int32_t column,
                                             const CellMutator* mutator) {
    Cell* cell = editableCell(row, column, mutator != nullptr);
    if (!cell || cell->mutator == mutator)
        return;
    cell->mutator = mutator;
    reportCell(row, column);
}

// Makes a new cover when the layer is empty or holds another kind, and otherwise swaps only the
// data. Data is compared by pointer here, not by value as for chips: handing in an equal but
// separate object still queues and reports. Clearing does both even if the cell had no covers.
CoverTemplate* CanvasCellPrimitives::modifyCover(int32_t row, int32_t column,
                                                 const CoverType* cover, CoverData* data) {
    Cell* cell = editableCell(row, column, cover != nullptr);
    if (!cell) {
        DisposeData(data);
        return nullptr;
    }
    if (!cover) {
        DisposeData(data);
        cell->covers.reset();
    } else {
        CoverTemplate* present = cell->covers.find(cover->getLayer());
        if (!present || present->type != cover) {
            cell->covers.put(CoverTemplate::Make(*cover, data));
        } else if (present->data != data) {
            DisposeData(present->update_data(data));
        } else {
            return present;
        }
    }
    queueCell(row, column);
    // The checks may have taken the cover, or a report the wave cell.
    cell = editableCell(row, column, false);
    CoverTemplate* result = cover && cell ? cell->covers.find(cover->getLayer()) : nullptr;
    reportCell(row, column);
    return result;
}

void CanvasCellPrimitives::eraseCoverOnLayer(int32_t row, int32_t column, int32_t layer) {
    Cell* cell = editableCell(row, column, false);
    CoverTemplate* present = cell ? cell->covers.find(layer) : nullptr;
    if (!present)
        return;
    // The bounds are read while the cover still exists. They span the whole piece, so the
    // neighbours of each of its cells get checked, not just those of the erased one.
    PieceBounds bounds;
    present->type->getBounds(bounds);
    cell->covers.remove(present);
    present->dispose();
    queueCell(row, column, bounds);
    reportCell(row, column);
}

// Tiles form no chains, so nothing is queued. A tile already there is left without a report, while
// clearing reports even if there was none.
void CanvasCellPrimitives::modifyTile(int32_t row, int32_t column, const TileType* tile) {
    Cell* cell = editableCell(row, column, tile != nullptr);
    if (!cell)
        return;
    if (!tile) {
        cell->tiles.reset();
    } else {
        const TileTemplate* present = cell->tiles.find(tile->getLayer());
        if (present && present->type == tile)
            return;
        cell->tiles.put(TileTemplate::Make(*tile));
    }
    reportCell(row, column);
}

void CanvasCellPrimitives::eraseTileOnLayer(int32_t row, int32_t column, int32_t layer) {
    Cell* cell = editableCell(row, column, false);
    if (!cell)
        return;
    if (TileTemplate* present = cell->tiles.find(layer)) {
        cell->tiles.remove(present);
        present->dispose();
    }
    reportCell(row, column);
}

void CanvasCellPrimitives::resetChip(int32_t row, int32_t column) {
    if (!field_.level || !CanvasEditRange::Contains(row, column))
        return;
    Cell* cell = editableCell(row, column, false);
    // Looked up without creating, so a reset where the wave has no cell reports null and stops
    // there.
    if (!cell) {
        reports_.onCellModified(row, column, nullptr, field_.currentWave);
        return;
    }
    if (cell->covers.hasAny())
        return;
    // Clearing first means that the second call makes a new chip rather than updating the old one.
    // That call looks the cell up again, so it still works if the first report removed the wave
    // cell.
    modifyChipType(row, column, nullptr);
    modifyChipType(row, column, &ChipRegistry::Regulars().Normal(Color::Colorless));
}

void CanvasCellPrimitives::resetChipWithinCoverBounds(int32_t row, int32_t column,
                                                      const CoverType& cover) {
    if (!CanvasEditRange::Contains(row, column))
        return;
    PieceBounds bounds;
    cover.getBounds(bounds);
    // Bounds count cells out from the anchor, both ends included. Left 1 and bottom 1 at (4, 4)
    // reach (4, 3), (4, 4), (5, 3) and (5, 4). Cells beyond the range are skipped by resetChip.
    for (int32_t i = -bounds.top; i <= bounds.bottom; ++i)
        for (int32_t j = -bounds.left; j <= bounds.right; ++j)
            resetChip(row + i, column + j);
}

void CanvasCellPrimitives::onChipDataModified(int32_t row, int32_t column) {
    if (editableCell(row, column, false))
        reportCell(row, column);
}

void CanvasCellPrimitives::onCoverDataModified(int32_t row, int32_t column) {
    if (!editableCell(row, column, false))
        return;
    queueCell(row, column);
    reportCell(row, column);
}

void CanvasCellPrimitives::editChipSnailData(int32_t row, int32_t column) {
    Cell* cell = editableCell(row, column, false);
    ChipTemplate* chip = cell ? cell->chip() : nullptr;
    // A missing chip, null data and data of another class all end up null here, so the request is
    // quietly dropped.
    auto* data = chip ? dynamic_cast<ChipDataContainer*>(chip->data()) : nullptr;
    if (data)
        reports_.editChipSnailData(*data, row, column, *cell, field_.currentWave);
}

// Needed around pieces laid cell by cell. If a snake of three is laid middle first without it,
// adding the left piece checks the middle one, finds nothing on its right and removes it, and then
// the left piece goes too.
void CanvasCellPrimitives::beginModify() {
    ++depth_;
}

void CanvasCellPrimitives::endModify() {
    if (depth_ <= 0)
        throw kestrel::Error("canvas endModify without a beginModify");
    // The depth stays at 1 while the queue is walked, so queueCell calls made by the checks only
    // append. Lowering it first would let each of them open and close a transaction of its own and
    // clear the queue under this walk.
    if (depth_ == 1)
        applyQueue();
    --depth_;
}

// Outside a transaction it opens one for itself, so the checks have run by the time it returns and
// the caller's cell pointer may be stale. Inside one it only appends.
void CanvasCellPrimitives::queueCell(int32_t row, int32_t column, const PieceBounds& bounds) {
    const bool opened = depth_ == 0;
    if (opened)
        beginModify();
    for (int32_t i = -bounds.top; i <= bounds.bottom; ++i)
        for (int32_t j = -bounds.left; j <= bounds.right; ++j)
            queue_.push_back({row + i, column + j});
    if (opened)
        endModify();
}

void CanvasCellPrimitives::applyQueue() {
    // Entries queued by the checks join this walk.
    for (size_t index = 0; index < queue_.size(); ++index) {
        // Copied, because verify may append to the queue and move its storage. The neighbours are
        // checked, not the queued cell itself, which gets its turn only if a neighbour loses a
        // cover and is queued. As verify queues a cell only after taking a cover from it, the walk
        // ends when nothing more breaks.
        const Queued queued = queue_[index];
        for (const Side* side : Side::CW)
            verify(queued.row + side->offsetRow, queued.column + side->offsetColumn);
    }
    queue_.clear();
}

void CanvasCellPrimitives::verify(int32_t row, int32_t column) {
    Cell* cell = editableCell(row, column, false);
    if (!cell)
        return;
    bool unlinked = false;
    const auto unlink = [&](CoverTemplate* cover) {
        cell->covers.remove(cover);
        cover->dispose();
        unlinked = true;
    };
    if (CoverTemplate* snake = cell->covers.find(CoverLayer::Snake);
        snake && !isValidSnake(row, column, *snake))
        unlink(snake);
    // The two directions have separate layers, so a cell can hold one of each and lose either
    // alone. The cast keeps out other kinds of cover on these layers, which isValidSausage could
    // not handle.
    for (int32_t layer : {CoverLayer::SausageHorizontal, CoverLayer::SausageVertical}) {
        CoverTemplate* sausage = cell->covers.find(layer);
        if (sausage && dynamic_cast<const CoverTypeSausage*>(sausage->type) &&
            !isValidSausage(row, column, *sausage))
            unlink(sausage);
    }
    if (!unlinked)
        return;
    if (!cell->covers.hasAny() && !field_.currentWave)
        resetChip(row, column);
    // Passes the break along. With sausages pointing right in columns 1 to 4 and the dog in column
    // 5, erasing column 3 breaks column 2, and queueing column 2 then breaks column 1. Column 4
    // still touches the dog and stays.
    queueCell(row, column);
    reportCell(row, column);
}

// Each open side needs a snake piece next to it that opens back. A piece in column 3 open to left
// and right needs column 2 open to the right and column 4 open to the left. A cover on this layer
// that is not a snake type passes.
bool CanvasCellPrimitives::isValidSnake(int32_t row, int32_t column,
                                        const CoverTemplate& piece) const {
    const auto* type = dynamic_cast<const CoverTypeSnake*>(piece.type);
    if (!type)
        return true;
    for (const Side* side : type->openSides()) {
        const Cell* next = editableCell(row + side->offsetRow, column + side->offsetColumn, false);
        const CoverTemplate* other = next ? next->covers.find(CoverLayer::Snake) : nullptr;
        const auto* otherType = other ? dynamic_cast<const CoverTypeSnake*>(other->type) : nullptr;
        if (!otherType)
            return false;
        const std::vector<const Side*>& sides = otherType->openSides();
        // Sides are compared by address, so the lists must hold the shared Side objects and not
        // copies.
        if (std::find(sides.begin(), sides.end(), &Side::Opposite(*side)) == sides.end())
            return false;
    }
    return true;
}

bool CanvasCellPrimitives::isValidSausage(int32_t row, int32_t column,
                                          const CoverTemplate& sausage) const {
    // The unchecked cast relies on verify having tested the type. A sausage is valid when the next
    // cell on its side holds the dog or a sausage of the same direction; only that one step is
    // checked, and the rest of the line is covered by the queue.
    const Side& side = static_cast<const CoverTypeSausage&>(*sausage.type).side();
    const Cell* next = editableCell(row + side.offsetRow, column + side.offsetColumn, false);
    if (!next)
        return false;
    if (next->covers.find(CoverLayer::SausageDog))
        return true;
    const CoverType& same = CoverRegistry::Sausage(side);
    const CoverTemplate* other = next->covers.find(same.getLayer());
    return other && other->type == &same;
}

}  // namespace match3
