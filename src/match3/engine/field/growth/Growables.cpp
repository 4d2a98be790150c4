/*
 * Spreads marked covers and tiles into cells picked at random, and lays grass and golden tiles on
 * request. A spreading method asks the field for permission, gathers possible cells in
 * candidates_, lets choose draw one, then builds the piece, tells the listener, clears the layer,
 * puts the piece, reports it to the tasks and stops that kind's growth. candidates_ is scratch
 * space shared by all kinds, so it is cleared before each gathering and holds nothing of use
 * between calls. The order of activeCells and of the offsets decides which cell a drawn number
 * lands on, so changing either changes the outcome for the same generator state.
 */
#include "match3/engine/field/growth/Growables.h"

#include "match3/engine/EngineConstants.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/tile/TileEngineGold.h"
#include "match3/engine/field/tile/TileEngineGrass.h"
#include "match3/engine/field/tile/TileEngineGum.h"
#include "match3/engine/goal/TaskManager.h"
#include "match3/engine/observer/ChipDestroyReason.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/level/cover/CoverLayer.h"

namespace match3 {

namespace {

// Null comes back for a null cover, for a cover of another class and for a bound cover of another
// type, so callers can pass the result of a find or a step of a walk without testing it first.
const CoverBound* boundOf(const Cover* cover, int32_t type) {
    const auto* bound = dynamic_cast<const CoverBound*>(cover);
    return bound && bound->type == type ? bound : nullptr;
}

// The straight neighbours in the order the growth offers them: above, below, left, right.
constexpr int32_t OfferOrder[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
// The order the preferences look at neighbours: below, above, right, left.
constexpr int32_t LookOrder[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Whether an active cell holds any cover or tile, growable or not.
bool AnyActiveCellHoldsPiece(const Field& field) {
    for (const EngineCell* cell : field.activeCells) {
        if (cell->covers.hasAny() || cell->tiles.hasAny())
            return true;
    }
    return false;
}

}  // namespace

// The cast of a null chip gives null, so an empty cell answers false and spreadBound can ask
// without a check of its own.
bool Growables::IsDestroyedByChocolate(const Chip* chip) {
    const auto* normal = dynamic_cast<const NormalChip*>(chip);
    return normal && !normal->fishy;
}

bool Growables::grow() {
    // Every kind grows from a marked cover or tile of an active cell: where no active cell
    // holds a cover or a tile, each kind finds no source and no candidate, and makes no draw.
    if (!AnyActiveCellHoldsPiece(field_))
        return false;
    // The order is a priority: a later kind gets its chance only when the earlier ones are not
    // allowed to grow or find no cell.
    return growChocolate() || growHotlava() || growGrass() || growGum();
}

// Walks the covers from the top down and stops at the first one that cannot be acted through. A
// cover is tested for being a source before it is tested for blocking, so a marked cover that
// blocks still counts, while the ones beneath it do not. Callers interested in a single type pass
// it twice.
bool Growables::hasGrowableCover(const EngineCell& cell, int32_t typeA, int32_t typeB) const {
    for (Cover* c = cell.covers.top; c; c = c->next) {
        const CoverBound* bound = boundOf(c, typeA);
        if (!bound)
            bound = boundOf(c, typeB);
        if (bound && bound->marked)
            return true;
        if (!c->canActThrough(field_))
            return false;
    }
    return false;
}

bool Growables::hasGrowableGumCover(const EngineCell& cell) const {
    return hasGrowableCover(cell, CoverBound::TYPE_GUM, CoverBound::TYPE_GUM);
}

// Gum tiles are reached only if every cover lets access through. After that the walk follows the
// same rule as for covers: a marked gum tile counts even when it blocks, but a blocking tile hides
// those under it.
bool Growables::hasGrowableGumTile(const EngineCell& cell) const {
    if (!cell.covers.canAccessThroughAll(field_))
        return false;
    for (Tile* t = cell.tiles.top; t; t = t->next) {
        if (const auto* gum = dynamic_cast<const TileEngineGum*>(t); gum && gum->marked)
            return true;
        if (!t->canActThrough(field_))
            return false;
    }
    return false;
}

// Only the covers can stop grass here. The walk through the tiles has no blocking test, so marked
// grass counts at any depth, unlike gum.
bool Growables::hasGrowableGrass(const EngineCell& cell) const {
    if (!cell.covers.canGrowGrassThrough(field_))
        return false;
    for (Tile* t = cell.tiles.top; t; t = t->next) {
        if (const auto* grass = dynamic_cast<const TileEngineGrass*>(t); grass && grass->marked)
            return true;
    }
    return false;
}

template <typename IsSource, typename Accepts>
void Growables::collectNeighbours(const IsSource& isSource, const Accepts& accepts) {
    // Appends without clearing, so the caller must empty candidates_ first. The source test runs
    // once per active cell, before any neighbour is looked up.
    for (EngineCell* source : field_.activeCells) {
        if (!isSource(*source))
            continue;
        for (const auto& offset : OfferOrder) {
            EngineCell* cell =
                field_.getActiveCell(source->row + offset[0], source->column + offset[1]);
            // The null test has to come first because the other tests read the cell. Swap-locked
            // cells are left out for every kind that spreads through here.
            if (!cell || cell->swapLocked || !accepts(*cell) ||
                field_.hasPlateBetween(source->row, source->column, cell->row, cell->column))
                continue;
            candidates_.push_back(cell);
        }
    }
}

// The preference is asked twice per cell, once to count and once to pick, so it must give the same
// answer both times and change nothing. With candidates A, B, A, C, where A and C are preferred,
// count is 3; a draw of 1 passes the first A, skips B and returns the second A.
template <typename Preferred>
EngineCell* Growables::choose(const Preferred& preferred) {
    // Returning before the generator is touched means a kind without candidates leaves the random
    // sequence as it was.
    if (candidates_.empty())
        return nullptr;
    int32_t count = 0;
    for (EngineCell* cell : candidates_) {
        if (preferred(*cell))
            ++count;
    }
    EngineRNG& rng = field_.engine().rng();
    // No candidate is preferred, so the draw indexes the whole list directly.
    if (count == 0)
        return candidates_[static_cast<size_t>(
            rng.nextInt(static_cast<int32_t>(candidates_.size())))];
    int32_t r = rng.nextInt(count);
    for (EngineCell* cell : candidates_) {
        // The preference is tested first so that r counts down only on preferred cells; swapping
        // the two operands would let the others use up the draw.
        if (preferred(*cell) && r-- == 0)
            return cell;
    }
    return nullptr;
}

// The acceptance has more than two answers: anything but a rejection makes a cell a candidate, and
// the callers later prefer those that answer with CHOCOLATE_ACCEPT. A cell with a chip falling
// into it is left out whatever it answers.
bool Growables::acceptsChocolate(const EngineCell& cell) const {
    return cell.willAcceptChocolate(field_) != EngineCell::CHOCOLATE_REJECT &&
           !cell.isChipFallingInto();
}

// Used only as a preference. It looks cells up with getAnyCell instead of getActiveCell and makes
// no plate test, so it can count neighbours that growth itself could not spread into. With
// raisedOnly a cover of level 0 is passed over.
bool Growables::hasNeighbourCover(const EngineCell& cell, int32_t layer, int32_t type,
                                  bool raisedOnly) const {
    for (const auto& offset : LookOrder) {
        const EngineCell* next = field_.getAnyCell(cell.row + offset[0], cell.column + offset[1]);
        if (!next)
            continue;
        const CoverBound* bound = boundOf(next->covers.find(layer), type);
        if (bound && (!raisedOnly || bound->level != 0))
            return true;
    }
    return false;
}

// Both kinds live in the chocolate layer, so one routine serves them and the type only selects the
// listener calls, the destroy reason and which growth is stopped. The begin call comes while the
// cell still has its old cover and chip; the end call comes after both are dealt with.
void Growables::spreadBound(EngineCell& cell, int32_t type) {
    const bool chocolate = type == CoverBound::TYPE_CHOCOLATE;
    CoverBound* cover = CoverBound::Make(field_, type, 0, false);
    if (chocolate)
        field_.listener().onChocolateGrowBegin(&cell, cover);
    else
        field_.listener().onHotlavaGrowBegin(&cell, cover);
    // The layer is emptied before the new cover is put. For hot lava too the layer to look in is
    // the chocolate one.
    if (Cover* old = cell.covers.find(CoverLayer::Chocolate))
        old->destroyInstantly(field_);
    cell.putCover(field_, cover);
    // Chips that fail this test stay in the cell under the new cover.
    if (IsDestroyedByChocolate(cell.currentChip)) {
        cell.currentChip->destroy(
            field_, 0,
            chocolate ? &ChipDestroyReason::EatenByChocolate : &ChipDestroyReason::EatenByHotlava);
    }
    field_.taskManager().onCoverGrowsForTask(cover);
    if (chocolate) {
        field_.listener().onChocolateGrowEnd(&cell);
        field_.stopChocolateGrowth();
    } else {
        field_.listener().onHotlavaGrowEnd(&cell);
        field_.stopHotlavaGrowth();
    }
}

// A volcano is a source just like chocolate, but what appears in the neighbour is plain chocolate
// in both cases.
bool Growables::growChocolate() {
    if (!field_.canChocolateGrow())
        return false;
    candidates_.clear();
    collectNeighbours(
        [this](const EngineCell& c) {
            return hasGrowableCover(c, CoverBound::TYPE_CHOCOLATE, CoverBound::TYPE_VOLCANO);
        },
        [this](const EngineCell& c) { return acceptsChocolate(c); });
    EngineCell* cell = choose([this](const EngineCell& c) {
        return c.willAcceptChocolate(field_) == EngineCell::CHOCOLATE_ACCEPT;
    });
    candidates_.clear();
    if (!cell)
        return false;
    spreadBound(*cell, CoverBound::TYPE_CHOCOLATE);
    return true;
}

// Raising and spreading are separate steps with a draw each, and both can happen in one call.
// Permission is read once at the top, so the stopHotlavaGrowth of the first step does not keep the
// second from running.
bool Growables::growHotlava() {
    if (!field_.canHotlavaGrow())
        return false;
    bool grew = false;
    candidates_.clear();
    for (EngineCell* cell : field_.activeCells) {
        if (!hasGrowableCover(*cell, CoverBound::TYPE_HOTLAVA, CoverBound::TYPE_HOTLAVA))
            continue;
        const auto* lava =
            dynamic_cast<const CoverBound*>(cell->covers.find(CoverLayer::Chocolate));
        // Only level 0 is offered, so a cover that was already raised is not raised again.
        if (lava && lava->level == 0)
            candidates_.push_back(cell);
    }
    // Lava beside an already raised one is preferred.
    if (EngineCell* cell = choose([this](const EngineCell& c) {
            return hasNeighbourCover(c, CoverLayer::Chocolate, CoverBound::TYPE_HOTLAVA, true);
        })) {
        // The static cast holds because a cell entered the list only after the dynamic cast of
        // this same cover succeeded.
        auto* lava = static_cast<CoverBound*>(cell->covers.find(CoverLayer::Chocolate));
        // The existing cover is changed in place, and before the begin call, so the listener and
        // the tasks already see level 1.
        lava->level = 1;
        field_.listener().onHotlavaGrowBegin(cell, lava);
        field_.taskManager().onCoverGrowsForTask(lava);
        field_.listener().onHotlavaGrowEnd(cell);
        field_.stopHotlavaGrowth();
        grew = true;
    }
    candidates_.clear();
    // The source test ignores the level, so lava raised just above can also be the one that
    // spreads, as long as it is still marked.
    collectNeighbours(
        [this](const EngineCell& c) {
            return hasGrowableCover(c, CoverBound::TYPE_HOTLAVA, CoverBound::TYPE_HOTVOLCANO);
        },
        [this](const EngineCell& c) { return acceptsChocolate(c); });
    EngineCell* cell = choose([this](const EngineCell& c) {
        return c.willAcceptChocolate(field_) == EngineCell::CHOCOLATE_ACCEPT;
    });
    candidates_.clear();
    if (cell) {
        spreadBound(*cell, CoverBound::TYPE_HOTLAVA);
        grew = true;
    }
    return grew;
}

bool Growables::growGrass() {
    if (!field_.canGrassGrow())
        return false;
    candidates_.clear();
    collectNeighbours([this](const EngineCell& c) { return hasGrowableGrass(c); },
                      [this](const EngineCell& c) {
                          return c.willAcceptGrass(field_) != EngineCell::GRASS_REJECT;
                      });
    EngineCell* cell = choose([this](const EngineCell& c) {
        return c.willAcceptGrass(field_) == EngineCell::GRASS_ACCEPT;
    });
    candidates_.clear();
    if (!cell)
        return false;
    // The tile is made first because the listener receives it and its layer tells which old tile
    // has to go.
    TileEngineGrass* tile = TileEngineGrass::Make(field_);
    field_.listener().onGrassGrowBegin(cell, tile);
    if (Tile* old = cell->tiles.find(tile->getLayer()))
        old->destroy();
    cell->putTile(tile);
    field_.taskManager().onTileGrowsForTask(tile);
    field_.listener().onGrassGrowEnd(cell);
    field_.stopGrassGrowth();
    return true;
}

bool Growables::growGum() {
    if (!field_.canGumGrow())
        return false;
    // A cell with both a growable cover and a growable tile counts as a cover cell only. With 3
    // tile cells and 2 cover cells the cover is tried first; with 2 and 2 the tile is. The other
    // way is tried when the first finds no cell. Neither of the two methods asks canGumGrow
    // itself, so that check rests here.
    int32_t coverCells = 0;
    int32_t tileCells = 0;
    for (EngineCell* cell : field_.activeCells) {
        if (hasGrowableGumCover(*cell))
            ++coverCells;
        else if (hasGrowableGumTile(*cell))
            ++tileCells;
    }
    if (tileCells > coverCells)
        return growGumCover() || growGumTile();
    return growGumTile() || growGumCover();
}

// Grows upwards within one cell: the candidates are the cells that hold the gum tile, not their
// neighbours, so no plate matters and no cell is listed twice.
bool Growables::growGumCover() {
    candidates_.clear();
    for (EngineCell* cell : field_.activeCells) {
        if (hasGrowableGumTile(*cell) && !hasGrowableGumCover(*cell) &&
            cell->tiles.willAcceptCoverGrow(field_) && cell->currentChip && !cell->swapLocked)
            candidates_.push_back(cell);
    }
    EngineCell* cell = choose([this](const EngineCell& c) {
        return hasNeighbourCover(c, CoverLayer::Gum, CoverBound::TYPE_GUM, false);
    });
    candidates_.clear();
    if (!cell)
        return false;
    CoverBound* cover = CoverBound::Make(field_, CoverBound::TYPE_GUM, 0, false);
    field_.listener().onGumCoverGrowBegin(cell, cover);
    // A cover can still stand in the gum layer, because the test above ruled out only a marked one
    // that can be reached.
    if (Cover* old = cell->covers.find(CoverLayer::Gum))
        old->destroyInstantly(field_);
    cell->putCover(field_, cover);
    field_.taskManager().onCoverGrowsForTask(cover);
    field_.listener().onGumCoverGrowEnd(cell);
    field_.stopGumGrowth();
    return true;
}

bool Growables::growGumTile() {
    candidates_.clear();
    // Gum covers and gum tiles both serve as sources, though the piece laid is a tile.
    collectNeighbours(
        [this](const EngineCell& c) { return hasGrowableGumCover(c) || hasGrowableGumTile(c); },
        [this](const EngineCell& c) {
            return c.willAcceptGumTile(field_) != EngineCell::GUM_REJECT;
        });
    EngineCell* cell = choose([this](const EngineCell& c) {
        return c.willAcceptGrass(field_) == EngineCell::GRASS_ACCEPT;
    });
    candidates_.clear();
    if (!cell)
        return false;
    TileEngineGum* tile = TileEngineGum::Make(field_);
    field_.listener().onGumTileGrowBegin(cell, tile);
    if (Tile* old = cell->tiles.find(tile->getLayer()))
        old->destroy();
    cell->putTile(tile);
    field_.taskManager().onTileGrowsForTask(tile);
    field_.listener().onGumTileGrowEnd(cell);
    field_.stopGumGrowth();
    return true;
}

void Growables::growGrassTile(EngineCell& cell, int32_t level, const Tagged* tagged) {
    const int32_t protectTime = field_.constants().GrassBallProtectTime;
    Tile* present = cell.tiles.find(Tile::LayerGolden);
    if (auto* gold = dynamic_cast<TileEngineGold*>(present)) {
        // Gold of level 1 asked for level 0 is refreshed; gold of level 0 asked for level 1 is
        // left untouched. Either way no new tile is made and neither listener nor tasks hear of
        // it.
        if (gold->level >= level) {
            gold->applyTags(tagged);
            gold->protectSpawn(field_, protectTime);
        }
        return;
    }
    if (present)
        return;
    TileEngineGold* gold = TileEngineGold::Make(field_, level);
    field_.listener().onTileGrowBegin(&cell, nullptr, gold);
    cell.putTile(gold);
    // The tasks are told once per level, as if the tile had grown step by step: level 1 gives a
    // report at 0 and another at 1. The last pass leaves the tile at the requested level.
    for (int32_t l = 0; l <= level; ++l) {
        gold->level = l;
        field_.taskManager().onTileGrowsForTask(gold);
    }
    gold->applyTags(tagged);
    gold->protectSpawn(field_, protectTime);
    field_.listener().onTileGrowEnd(&cell);
}

void Growables::growPinkTile(EngineCell& cell, const Tagged* tagged) {
    const int32_t protectTime = field_.constants().GrassBallProtectTime;
    // Anything in the grass layer ends the call here. Grass gets new tags and fresh protection,
    // without a listener call or a task report, since nothing grew.
    if (Tile* present = cell.tiles.find(Tile::LayerGrass)) {
        if (auto* grass = dynamic_cast<TileEngineGrass*>(present)) {
            grass->applyTags(tagged);
            grass->protectSpawn(field_, protectTime);
        }
        return;
    }
    TileEngineGrass* grass = TileEngineGrass::Make(field_);
    field_.listener().onTileGrowBegin(&cell, nullptr, grass);
    cell.putTile(grass);
    grass->applyTags(tagged);
    grass->protectSpawn(field_, protectTime);
    field_.taskManager().onTileGrowsForTask(grass);
    field_.listener().onTileGrowEnd(&cell);
}

}  // namespace match3
