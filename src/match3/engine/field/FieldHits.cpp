// Hits on the field: match groups and their cells, single, border and cell hits, splashes,
// jam spreading, hit flags, the bank a chest feeds, and the chip replacement of effects.

#include <cstdint>
#include <typeinfo>
#include <utility>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/ActiveNeighbours.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/tile/TileEngineJam.h"
#include "match3/engine/field/tile/TileSet.h"
#include "match3/engine/goal/GoalEventDispatcher.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/match/MatchCell.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/match/MatchScanner.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/Side.h"
#include "utils/VectorSort.h"

namespace match3 {

namespace {

// Whether the cell, next to a match of the colour, responds to it. Without covers a cell
// answers with its chip alone, and a plain chip overrides no near-match answer of the base,
// which is no; the kind's type record tells a plain chip, as in the match scan.
bool respondsToNearMatch(Field& field, const EngineCell& cell, const EngineColor* color) {
    const Chip* chip = cell.currentChip;
    if (!cell.covers.hasAny() && (!chip || &typeid(*chip) == &typeid(NormalChip)))
        return false;
    return cell.willRespondToNearMatch(field, color);
}

// The active cells above, below, left and right of the cell's position, in that order, null
// where there is none: read through the position's slot when it lies inside the frame.
void activeNeighbours(const Field& field, const EngineCell& cell, EngineCell* (&around)[4]) {
    const FieldFrame& frame = field.activeFrame;
    const int32_t r = cell.row;
    const int32_t c = cell.column;
    if (!frame.contains(r, c)) {
        around[0] = field.getActiveCell(r - 1, c);
        around[1] = field.getActiveCell(r + 1, c);
        around[2] = field.getActiveCell(r, c - 1);
        around[3] = field.getActiveCell(r, c + 1);
        return;
    }
    ActiveNeighboursInFrame(field, r, c, around);
}

}  // namespace

void Field::replaceChip(Chip* chip, Chip* newChip, bool countAsDestroyed) {
    if (!chip || (!chip->currentCell && !chip->targetCell))
        return;
    if (countAsDestroyed)
        chip->onDestroy(*this, 0);
    // A chip on its way between cells shares its cells' slots with other chips: the new chip
    // takes over exactly its slots and its fall.
    if (chip->isBetweenCells()) {
        chip->swapCovers(*newChip);
        chip->passPlaceTo(*newChip);
        return;
    }
    EngineCell* cell = chip->currentCell;
    chip->extractFromCell(*this);
    chip->swapCovers(*newChip);
    cell->putChip(*this, newChip);
}

void Field::giveBonusesAround(MatchGroup* group) {
    matchScanner_->generateBonuses(group);
}

void Field::hitMatchGroup(MatchGroup* group) {
    if (!group)
        return;
    hitMatchGroupCells(*group);
    group->dispose();
}

void Field::hitMatchGroupCells(MatchGroup& group) {
    listener().onMatchGroupActivateBegin(&group);
    bool swapped = false;
    int32_t flags = 0;
    // Moved out and back, not swapped: a call made meanwhile finds the kept lists empty.
    MatchHitLists lists = std::move(matchHitLists_);
    auto& [cells, submatchHits, neighbourHits, collected] = lists;
    for (MatchCell* mc = group.firstCell; mc; mc = mc->nextCell) {
        cells.push_back(mc);
        EngineCell& cell = *mc->cell;
        if (cell.currentChip && cell.currentChip->swapped)
            swapped = true;
        flags |= getHitFlags(&cell);
    }
    kestrel::VectorSort::Sort(cells, [](const MatchCell* a, const MatchCell* b) {
        return CompareCellsInMatch(a->cell, b->cell);
    });
    MatchCell* previous = nullptr;
    for (MatchCell* mc : cells) {
        mc->prevCell = previous;
        mc->nextCell = nullptr;
        if (previous)
            previous->nextCell = mc;
        previous = mc;
    }
    group.firstCell = cells.empty() ? nullptr : cells.front();
    group.lastCell = previous;

    const int32_t colorMask = group.color ? group.color->colorMask : 0;
    HitSource* groupHit = HitSource::Make(swapped ? HitSource::ID_SWAP_MATCH : HitSource::ID_MATCH,
                                          colorMask, makeNextTag(), flags, nullptr);

    static const Side* const sides[] = {&Side::Left, &Side::Right, &Side::Top, &Side::Bottom};
    // Plates between cells of the group take the match; a field without plates has none.
    if (hasAnyPlate) {
        for (MatchCell* mc : cells) {
            EngineCell& cell = *mc->cell;
            for (const Side* side : sides) {
                EngineCell* other =
                    getAnyCell(cell.row + side->offsetRow, cell.column + side->offsetColumn);
                if (!other || other->match != &group)
                    continue;
                EngineBorder* border = getAnyBorder(cell.row, cell.column, *side);
                if (border && border->plate())
                    border->plate()->applyMatchOver(*this, group);
            }
        }
    }

    HitQueue* queue = HitQueue::Begin(*this);
    for (MatchCell* mc : cells) {
        queue->addCell(mc->cell, groupHit);
        if (!mc->cell->covers.hasAny())
            mc->got_hit = true;
    }
    queue->apply();
    int32_t activationTime = queue->getMaxActivationTime();
    queue->end();

    matchScanner().generateBonuses(&group);

    int32_t maxSubmatch = 0;
    for (MatchCell* mc : cells) {
        if (mc->submatch_id > maxSubmatch)
            maxSubmatch = mc->submatch_id;
    }
    queue = HitQueue::Begin(*this);
    for (int32_t id = 0; id <= maxSubmatch; ++id) {
        HitSource* copy = groupHit->copy();
        copy->tag = makeNextTag();
        submatchHits.push_back(copy);
    }
    // The neighbours are read before their hits are queued: nothing here changes the grid.
    EngineCell* around[4];
    for (MatchCell* mc : cells) {
        if (!mc->got_hit)
            continue;
        EngineCell& cell = *mc->cell;
        activeNeighbours(*this, cell, around);
        for (EngineCell* neighbour : around) {
            if (!neighbour || neighbour->match)
                continue;
            if (!respondsToNearMatch(*this, *neighbour, group.color))
                continue;
            const int32_t id = mc->submatch_id < 0 ? 0 : mc->submatch_id;
            HitSource* copy = submatchHits[static_cast<size_t>(id)]->copy();
            copy->origin = &cell;
            neighbourHits.push_back(copy);
            queue->addCell(neighbour, copy);
            neighbour->match = &group;
            collected.push_back(neighbour);
        }
    }
    for (MatchCell* mc : cells) {
        mc->cell->match = nullptr;
        mc->cell->matchCell = nullptr;
    }
    for (EngineCell* neighbour : collected)
        neighbour->match = nullptr;
    queue->apply();
    if (queue->getMaxActivationTime() > activationTime)
        activationTime = queue->getMaxActivationTime();
    queue->end();

    if (activationTime > 0) {
        for (MatchCell* mc : cells)
            lockCell(*mc->cell, activationTime);
    }
    for (HitSource* hit : neighbourHits)
        hit->dispose();
    for (HitSource* hit : submatchHits)
        hit->dispose();
    listener().onMatchGroupActivateEnd();
    groupHit->dispose();
    cells.clear();
    submatchHits.clear();
    neighbourHits.clear();
    collected.clear();
    matchHitLists_ = std::move(lists);
}

void Field::doSingleHit(Chip* chip, HitSource* hitSource) {
    if (!chip)
        return;
    HitQueue* queue = HitQueue::Begin(*this);
    queue->addChip(chip, hitSource);
    queue->apply();
    queue->end();
}

void Field::doBorderHit(EngineBorder* border, HitSource* hitSource) {
    // A border hit reaches only the border's plate.
    if (!border || !hasAnyPlate)
        return;
    HitQueue* queue = HitQueue::Begin(*this);
    queue->addBorder(border, hitSource);
    queue->apply();
    queue->end();
}

bool Field::doSingleCellHit(EngineCell* cell, HitSource* hitSource) {
    if (!cell)
        return false;
    HitQueue* queue = HitQueue::Begin(*this);
    queue->addCell(cell, hitSource);
    const bool consumed = queue->apply();
    queue->end();
    return consumed;
}

void Field::applySuperchargeSplash(EngineCell* cell, int32_t colorMask, int32_t tag) {
    if (!cell)
        return;
    const int32_t offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& offset : offsets) {
        EngineCell* neighbour = getActiveCell(cell->row + offset[0], cell->column + offset[1]);
        if (!neighbour || !neighbour->willRespondToSuperchargeSplash(*this, colorMask))
            continue;
        HitSource* hit = HitSource::Make(HitSource::ID_SUPERCHARGE_SPLASH, colorMask, tag, 0, cell);
        doSingleCellHit(neighbour, hit);
        hit->dispose();
    }
}

void Field::spreadJam(EngineCell& cell, bool isReceiver) {
    for (Tile* t = cell.tiles.top; t;) {
        Tile* below = t->next;
        if (t->willAcceptJam()) {
            t->acceptJam(*this);
            break;
        }
        if (!t->isTransparentForJam())
            break;
        t = below;
    }
    flowJamInto(cell, isReceiver);
    invalidateCell(cell);
}

void Field::flowJamInto(EngineCell& cell, bool isReceiver) {
    if (cell.tiles.find(Tile::LayerJam))
        return;
    TileEngineJam* jam = TileEngineJam::Make(*this);
    cell.putTile(jam);
    listener().onJamFlows(&cell, jam, isReceiver);
    goalWatcher().raiseTileEvent(GoalEventType::JamFlows, jam);
}

void Field::trySpreadJam(EngineCell& cell) {
    if (cell.willAcceptJam(*this))
        spreadJam(cell);
}

int32_t Field::getHitFlags(EngineCell* cell) {
    if (!cell)
        return 0;
    // Jam comes from a tile and an energy cube is a subchip: a cell with neither is no source
    // of them, and the source tests, which only read, need not walk its stacks.
    int32_t flags = 0;
    if (cell->tiles.hasAny() && cell->isJamSource(*this))
        flags |= HitSource::FLAG_JAM;
    if (cell->subchip && cell->isEnergycubeSource(*this))
        flags |= HitSource::FLAG_ENERGYCUBE;
    return flags;
}

Cover* Field::findTargetBank(const EngineCell& chestCell) {
    int64_t best = INT32_MAX;
    int32_t count = 0;
    Cover* choice = nullptr;
    for (EngineCell* cell : activeCells) {
        for (Cover* cover = cell->covers.top; cover; cover = cover->next) {
            if (cover->isBank()) {
                if (!cover->willFeed(*this))
                    break;
                const int64_t dr = static_cast<int64_t>(cell->row) - chestCell.row;
                const int64_t dc = static_cast<int64_t>(cell->column) - chestCell.column;
                const int64_t distance = dr * dr + dc * dc;
                if (distance < best) {
                    best = distance;
                    count = 0;
                }
                if (distance != best)
                    break;
                ++count;
                if (engine_.rng().nextInt(count) == 0)
                    choice = cover;
                break;
            }
            if (!cover->canActThrough(*this))
                break;
        }
    }
    return choice;
}

}  // namespace match3
